#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Quality defects of a company (table DEFEITO).
class TServiceDefeito : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank; "grupo" equal to GRUPO. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& grupo, const std::string& empresa);
};

}  // namespace navro::services
