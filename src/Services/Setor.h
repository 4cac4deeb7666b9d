#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Production sectors of a company (table CADFLUXO).
class TServiceSetor : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
