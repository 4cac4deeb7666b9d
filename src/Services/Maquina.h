#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Machines of a company (table MAQUINA).
class TServiceMaquina : public providers::TProviderConnection {
 public:
  // Rows whose MAQUINA is `maquina`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& maquina, const std::string& empresa);
};

}  // namespace navro::services
