#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Colours of a company (table CADCOR).
class TServiceCor : public providers::TProviderConnection {
 public:
  // Colours by code; `cor` may hold several codes separated by ";". Paged.
  boost::json::array Get(const std::string& cor, const std::string& empresa);
  // Creates the colour of the body's last element with the next code.
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
