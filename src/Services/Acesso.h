#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// A user's rights on the ERP's screens (tables ACESSO and ACESSO_MENU).
class TServiceAcesso : public providers::TProviderConnection {
 public:
  // The rights of the user named `usuario`, limited to the forms of `form`
  // ("cadcli;cadpro", any case) when it names any. Paged.
  boost::json::array Get(const std::string& usuario, const std::string& form);
};

}  // namespace navro::services
