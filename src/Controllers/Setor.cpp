#include "Controllers/Setor.h"

#include "Controllers/Handler.h"
#include "Services/Setor.h"

namespace navro::controllers::Setor {

using services::TServiceSetor;

void Registry(http::Router& router) {
  Route<TServiceSetor>(router, {"GET /Setor", "GET /Setor/:codigo", "GET /SetorLista"},
                       "Não foi possível buscar Setor: ", kList,
                       [](TServiceSetor& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Setor
