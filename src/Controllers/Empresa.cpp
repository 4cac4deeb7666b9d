#include "Controllers/Empresa.h"

#include "Controllers/Handler.h"
#include "Services/Empresa.h"

namespace navro::controllers::Empresa {

using services::TServiceEmpresa;

void Registry(http::Router& router) {
  Route<TServiceEmpresa>(router, {"GET /Empresa/:emp_pat", "GET /Empresa"}, "Não foi possível buscar Empresa: ", kList,
                         [](TServiceEmpresa& s, const Inputs& in) { return s.Get(in.pathThenQuery("emp_pat")); });
}

}  // namespace navro::controllers::Empresa
