#include "Controllers/Medida.h"

#include "Controllers/Handler.h"
#include "Services/Medida.h"

namespace navro::controllers::Medida {

using services::TServiceMedida;

void Registry(http::Router& router) {
  Route<TServiceMedida>(
      router, {"GET /Medida", "GET /Medida/:codigo", "GET /MedidaLista"}, "Não foi possível buscar medida: ", kList,
      [](TServiceMedida& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Medida
