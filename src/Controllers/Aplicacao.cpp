#include "Controllers/Aplicacao.h"

#include "Controllers/Handler.h"
#include "Services/Aplicacao.h"

namespace navro::controllers::Aplicacao {

using services::TServiceAplicacao;

void Registry(http::Router& router) {
  Route<TServiceAplicacao>(router, {"GET /Aplicacao", "GET /Aplicacao/:codigo", "GET /AplicacaoLista"},
                           "Não foi possível buscar Aplicação: ", kList, [](TServiceAplicacao& s, const Inputs& in) {
                             return s.Get(in.path("codigo"), in.empresa());
                           });
}

}  // namespace navro::controllers::Aplicacao
