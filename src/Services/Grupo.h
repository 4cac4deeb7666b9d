#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Groups of a company. The query parameter "tipo" picks the kind: "M" for
// material groups (table GRUPO_MA), anything else for product groups (GRUPO_PA).
class TServiceGrupo : public providers::TProviderConnection {
 public:
  // Groups of the kind `tipo` whose CODIGO is `codigo`, or all when it is blank.
  // Material groups answer CODIGO and DESCRICAO, product groups every column. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& tipo, const std::string& empresa);
  // Creates the group of kind `tipo` of the body's last element with the next code.
  boost::json::array Post(const std::string& body, const std::string& tipo, const std::string& empresa);
};

}  // namespace navro::services
