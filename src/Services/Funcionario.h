#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Employees of a company (table PESSOAL) and the production sectors they may
// post in (ACESSO_SETOR, CADFLUXO).
class TServiceFuncionario : public providers::TProviderConnection {
 public:
  // CODIGO, NOME, TURNO, CARGO and SETOR of the active employees. Paged.
  boost::json::array GetLista(const std::string& empresa);
  // [{"codigo": `codigo` as given, "nome": name, "setores": [{"setor",
  // "desc_setor"}...]}] for employee `codigo` (also when blank); "setores" is
  // left out when the employee may post in no sector. Not paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
