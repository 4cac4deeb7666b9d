#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Brands of a company (table MARCA).
class TServiceMarca : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Creates the brand of the body's last element with the next code.
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
