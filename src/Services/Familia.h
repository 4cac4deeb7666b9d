#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Product families of a company (table FAMILIA).
class TServiceFamilia : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
