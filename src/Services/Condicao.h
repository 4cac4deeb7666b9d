#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Payment conditions of a company (table CONDICAO).
class TServiceCondicao : public providers::TProviderConnection {
 public:
  // Rows whose CODCOND is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
