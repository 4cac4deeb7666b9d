#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Product lines of a company (table TABLIN).
class TServiceLinha : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Creates the product line of the body's last element with the next code.
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
