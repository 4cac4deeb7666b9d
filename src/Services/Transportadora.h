#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Carriers of a company (table TABTRAN); ATIVO reads "S" when not set.
class TServiceTransportadora : public providers::TProviderConnection {
 public:
  // Rows whose CODIGO is `codigo`, or all when it is blank; "descricao" contained in NOME. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& descricao, const std::string& empresa);
};

}  // namespace navro::services
