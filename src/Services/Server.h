#pragma once
#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The server's own facts.
class TServiceServer : public providers::TProviderConnection {
 public:
  // [{"versao": version, "data": build date "dd/mm/yyyy"}], both from the build.
  boost::json::array GetVersao();
};

}  // namespace navro::services
