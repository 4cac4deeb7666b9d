#include "Controllers/Defeito.h"

#include "Controllers/Handler.h"
#include "Services/Defeito.h"

namespace navro::controllers::Defeito {

using services::TServiceDefeito;

void Registry(http::Router& router) {
  Route<TServiceDefeito>(
      router, {"GET /Defeito", "GET /Defeito/:codigo", "GET /DefeitoLista"}, "Não foi possível buscar Defeito: ", kList,
      [](TServiceDefeito& s, const Inputs& in) { return s.Get(in.path("codigo"), in.query("grupo"), in.empresa()); });
}

}  // namespace navro::controllers::Defeito
