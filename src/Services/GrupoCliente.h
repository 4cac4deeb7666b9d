#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Customer groups of a company (table GRUPO_CLI), the groups ENTIDADE.GRUPO names.
class TServicesGrupoCliente : public providers::TProviderConnection {
 public:
  // CODIGO, DESCRICAO, DESCONTO and ANALISE of the group `codigo`, or of all
  // groups when it is blank; "descricao" contained in DESCRICAO. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa, const std::string& descricao);
};

}  // namespace navro::services
