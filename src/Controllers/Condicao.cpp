#include "Controllers/Condicao.h"

#include "Controllers/Handler.h"
#include "Services/Condicao.h"

namespace navro::controllers::Condicao {

using services::TServiceCondicao;

void Registry(http::Router& router) {
  Route<TServiceCondicao>(router, {"GET /Condicao", "GET /Condicao/:codigo", "GET /CondicaoLista"},
                          "Não foi possível buscar Condicao: ", kList,
                          [](TServiceCondicao& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Condicao
