#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Quality check types with their sampling plans and checklists (reference data
// for the quality checkers' mobile client).
class TServiceTipoInspecao : public providers::TProviderConnection {
 public:
  // Every type (DEF_TIPO) ordered by code, each with "qtde_amostra" (its
  // INSP_AMOSTRA rows) and "checklist" (the OFPADRAO rows of code "I" + type
  // code); both may be empty. Throws "Nenhum registro encontrado." without types.
  boost::json::array GetTipoInspecao(const std::string& empresa);
};

}  // namespace navro::services
