#include "Controllers/Caixa.h"

#include "Controllers/Handler.h"
#include "Services/Caixa.h"

namespace navro::controllers::Caixa {

using services::TServiceCaixa;

void Registry(http::Router& router) {
  Route<TServiceCaixa>(router, {"GET /Caixa", "GET /Caixa/:codigo", "GET /CaixaLista"},
                       "Não foi possível buscar Caixa: ", kList,
                       [](TServiceCaixa& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Caixa
