#include "Controllers/GrupoCliente.h"

#include "Controllers/Handler.h"
#include "Services/GrupoCliente.h"

namespace navro::controllers::GrupoCliente {

using services::TServicesGrupoCliente;

void Registry(http::Router& router) {
  Route<TServicesGrupoCliente>(router, {"GET /GrupoCliente", "GET /GrupoCliente/:codigo"},
                               "Não foi possível buscar Grupo de Cliente: ", kList,
                               [](TServicesGrupoCliente& s, const Inputs& in) {
                                 return s.Get(in.path("codigo"), in.empresa(), in.query("descricao"));
                               });
}

}  // namespace navro::controllers::GrupoCliente
