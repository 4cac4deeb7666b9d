#include "Controllers/Linha.h"

#include "Controllers/Handler.h"
#include "Services/Linha.h"

namespace navro::controllers::Linha {

using services::TServiceLinha;

void Registry(http::Router& router) {
  Route<TServiceLinha>(router, {"GET /Linha", "GET /Linha/:codigo", "GET /LinhaLista"},
                       "Não foi possível buscar Linha: ", kList,
                       [](TServiceLinha& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
  Route<TServiceLinha>(router, {"POST /Linha"}, "Não foi possível processar linha: ", kSingle,
                       [](TServiceLinha& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Linha
