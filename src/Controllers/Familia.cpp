#include "Controllers/Familia.h"

#include "Controllers/Handler.h"
#include "Services/Familia.h"

namespace navro::controllers::Familia {

using services::TServiceFamilia;

void Registry(http::Router& router) {
  Route<TServiceFamilia>(router, {"GET /Familia", "GET /Familia/:codigo", "GET /FamiliaLista"},
                         "Não foi possível buscar Família: ", kList,
                         [](TServiceFamilia& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Familia
