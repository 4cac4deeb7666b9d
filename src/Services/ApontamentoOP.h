#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Machine time postings of production orders (table OF_TEMPO).
class TServiceApontamentoOP : public providers::TProviderConnection {
 public:
  // The postings of order `sNumero` (every order when blank). Paged.
  boost::json::array Get(const std::string& sNumero, const std::string& sEmpresa);
  // Checks every posting of the body array, then stores them all in one
  // transaction.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
