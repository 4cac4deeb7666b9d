#include "Controllers/Subgrupo.h"

#include "Controllers/Handler.h"
#include "Services/Subgrupo.h"

namespace navro::controllers::Subgrupo {

using services::TServiceSubGrupo;

void Registry(http::Router& router) {
  Route<TServiceSubGrupo>(router, {"GET /SubGrupo", "GET /SubGrupo/:codigo", "GET /SubGrupoLista"},
                          "Não foi possível buscar Subgrupo: ", kList,
                          [](TServiceSubGrupo& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Subgrupo
