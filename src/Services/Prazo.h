#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Payment terms of a company (table TABPRZ).
class TServicePrazo : public providers::TProviderConnection {
 public:
  // Rows whose PRAZO is `prazo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& prazo, const std::string& empresa);
};

}  // namespace navro::services
