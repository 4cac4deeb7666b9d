#include "Controllers/Status.h"

#include "Controllers/Handler.h"
#include "Services/Status.h"

namespace navro::controllers::Status {

using services::TServiceStatus;

void Registry(http::Router& router) {
  Route<TServiceStatus>(router, {"GET /Status", "GET /Status/:codigo", "GET /StatusLista"},
                        "Não foi possível buscar status: ", kList,
                        [](TServiceStatus& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
}

}  // namespace navro::controllers::Status
