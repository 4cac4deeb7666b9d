#include "Controllers/Etiqueta.h"

#include "Controllers/Handler.h"
#include "Services/Etiqueta.h"

namespace navro::controllers::Etiqueta {

using services::TServiceEtiqueta;

void Registry(http::Router& router) {
  Route<TServiceEtiqueta>(router, {"GET /Etiqueta", "GET /Etiqueta/:codigo", "GET /EtiquetaLista"},
                          "Não foi possível buscar Etiqueta: ", kList,
                          [](TServiceEtiqueta& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Etiqueta
