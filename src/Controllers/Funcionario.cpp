#include "Controllers/Funcionario.h"

#include <string>

#include "Controllers/Handler.h"
#include "Services/Funcionario.h"

namespace navro::controllers::Funcionario {

using services::TServiceFuncionario;

void Registry(http::Router& router) {
  const std::string prefix = "Não foi possível buscar Funcionário: ";
  Route<TServiceFuncionario>(router, {"GET /Funcionario", "GET /FuncionarioLista"}, prefix, kList,
                             [](TServiceFuncionario& s, const Inputs& in) { return s.GetLista(in.empresa()); });
  Route<TServiceFuncionario>(
      router, {"GET /Funcionario/:codigo", "GET /BuscarFuncionario"}, prefix, kSingle,
      [](TServiceFuncionario& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Funcionario
