#include "Controllers/Usuario.h"

#include "Controllers/Handler.h"
#include "Services/Usuario.h"

namespace navro::controllers::Usuario {

using services::TServiceUsuario;

void Registry(http::Router& router) {
  Route<TServiceUsuario>(router, {"GET /Usuario"}, "Não foi possível buscar usuário: ", kList,
                         [](TServiceUsuario& s, const Inputs& in) {
                           return s.GetLista(in.query("codigo"), in.query("nome"));
                         });
  Route<TServiceUsuario>(router, {"GET /Usuario/:codigo", "GET /BuscarUsuario"}, "", RouteOptions{false, false, 400},
                         [](TServiceUsuario& s, const Inputs& in) {
                           return s.Get(in.pathThenQuery("codigo"), in.query("nome"));
                         });
}

}  // namespace navro::controllers::Usuario
