#include "Controllers/Material.h"

#include "Controllers/Handler.h"
#include "Services/Material.h"

namespace navro::controllers::Material {

using services::TServiceMaterial;

void Registry(http::Router& router) {
  Route<TServiceMaterial>(router, {"GET /Material", "GET /Material/:codigo", "GET /MaterialLista"},
                          "Não foi possível buscar Material: ", kList, [](TServiceMaterial& s, const Inputs& in) {
                            return s.Get(in.pathThenQuery("codigo"), in.query("data"), in.empresa());
                          });
}

}  // namespace navro::controllers::Material
