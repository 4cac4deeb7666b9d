#include "Controllers/Grupo.h"

#include "Controllers/Handler.h"
#include "Services/Grupo.h"

namespace navro::controllers::Grupo {

using services::TServiceGrupo;

void Registry(http::Router& router) {
  Route<TServiceGrupo>(router, {"GET /Grupo", "GET /Grupo/:codigo", "GET /GrupoLista"},
                       "Não foi possível buscar Grupo: ", kList, [](TServiceGrupo& s, const Inputs& in) {
                         return s.Get(in.pathThenQuery("codigo"), in.query("tipo"), in.empresa());
                       });
  Route<TServiceGrupo>(
      router, {"POST /Grupo"}, "Não foi possível processar grupo: ", kSingle,
      [](TServiceGrupo& s, const Inputs& in) { return s.Post(in.body(), in.query("tipo"), in.empresa()); });
}

}  // namespace navro::controllers::Grupo
