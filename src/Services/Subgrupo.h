#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Material subgroups of a company (table SUBGRUPO_MA).
class TServiceSubGrupo : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
