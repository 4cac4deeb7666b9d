#include "Controllers/Transportadora.h"

#include "Controllers/Handler.h"
#include "Services/Transportadora.h"

namespace navro::controllers::Transportadora {

using services::TServiceTransportadora;

void Registry(http::Router& router) {
  Route<TServiceTransportadora>(
      router, {"GET /Transportadora", "GET /Transportadora/:codigo", "GET /TransportadoraLista"},
      "Não foi possível buscar Transportadora: ", kList, [](TServiceTransportadora& s, const Inputs& in) {
        return s.Get(in.pathThenQuery("codigo"), in.query("descricao"), in.empresa());
      });
}

}  // namespace navro::controllers::Transportadora
