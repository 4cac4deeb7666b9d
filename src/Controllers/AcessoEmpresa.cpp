#include "Controllers/AcessoEmpresa.h"

#include "Controllers/Handler.h"
#include "Services/AcessoEmpresa.h"

namespace navro::controllers::AcessoEmpresa {

using services::TServiceAcessoEmpresa;

void Registry(http::Router& router) {
  Route<TServiceAcessoEmpresa>(router, {"GET /AcessoEmpresa/:usuario", "GET /AcessoEmpresaLista"},
                               "Não foi possível buscar Acesso Empresa: ", kSingle,
                               [](TServiceAcessoEmpresa& s, const Inputs& in) {
                                 return s.Get(in.pathThenQuery("usuario"));
                               });
}

}  // namespace navro::controllers::AcessoEmpresa
