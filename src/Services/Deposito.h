#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Warehouses of a company (table DEPOSITO).
class TServiceDeposito : public providers::TProviderConnection {
 public:
  // Every warehouse, narrowed to CODIGO = `codigo` and PRIORIDADE =
  // `prioridade` where those are not blank. Paged. A priority that is not a
  // whole number fails with "prioridade inválida.".
  boost::json::array Get(const std::string& codigo, const std::string& prioridade, const std::string& empresa);
};

}  // namespace navro::services
