#include "Controllers/TipoInspecao.h"

#include "Controllers/Handler.h"
#include "Services/TipoInspecao.h"

namespace navro::controllers::TipoInspecao {

using services::TServiceTipoInspecao;

void Registry(http::Router& router) {
  constexpr RouteOptions kMessageAlone{false, false, 400};
  Route<TServiceTipoInspecao>(router, {"GET /TipoInspecao", "GET /TipoInspecaoLista"}, "", kMessageAlone,
                              [](TServiceTipoInspecao& s, const Inputs& in) { return s.GetTipoInspecao(in.empresa()); });
}

}  // namespace navro::controllers::TipoInspecao
