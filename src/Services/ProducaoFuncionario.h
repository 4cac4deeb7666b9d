#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Piece-rate production rows of employees (table PRODUCAO1) as the ERP sends them.
class TServiceProducaoFuncionario : public providers::TProviderConnection {
 public:
  // Stores the first object of the body array as a PRODUCAO1 row, with its
  // audit row, in one transaction.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
