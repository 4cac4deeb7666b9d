#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The companies a user may work in.
class TServiceAcessoEmpresa : public providers::TProviderConnection {
 public:
  // Rows {"pat": "_001", "nome": name}: the user's companies whose access is
  // not switched off; when none, all the user's companies; when the user has
  // none, every company. Not paged.
  boost::json::array Get(const std::string& usuario);
};

}  // namespace navro::services
