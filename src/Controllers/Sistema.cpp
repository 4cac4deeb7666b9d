#include "Controllers/Sistema.h"

#include "Controllers/Handler.h"
#include "Services/Sistema.h"

namespace navro::controllers::Sistema {

using services::TServiceSistema;

void Registry(http::Router& router) {
  constexpr RouteOptions kBare{false, false, 400};
  Route<TServiceSistema>(router, {"GET /BuscarParametro"}, "", kBare, [](TServiceSistema& s, const Inputs& in) {
    return s.GetBuscarParametro(in.query("tipo"), in.query("codigo"), in.empresa());
  });
  Route<TServiceSistema>(router, {"GET /Proximo"}, "", kBare, [](TServiceSistema& s, const Inputs& in) {
    return s.GetProximo(in.query("tabela"), in.query("campo"), in.empresa(), in.query("tamanho"));
  });
}

}  // namespace navro::controllers::Sistema
