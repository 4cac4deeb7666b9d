#include "Controllers/Acesso.h"

#include "Controllers/Handler.h"
#include "Services/Acesso.h"

namespace navro::controllers::Acesso {

using services::TServiceAcesso;

void Registry(http::Router& router) {
  Route<TServiceAcesso>(router, {"GET /Acesso/:usuario", "GET /AcessoLista"}, "Não foi possível buscar Acesso: ", kList,
                        [](TServiceAcesso& s, const Inputs& in) {
                          return s.Get(in.pathThenQuery("usuario"), in.query("form"));
                        });
}

}  // namespace navro::controllers::Acesso
