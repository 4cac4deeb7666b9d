#include "Controllers/MedidaProduto.h"

#include "Controllers/Handler.h"
#include "Services/MedidaProduto.h"

namespace navro::controllers::MedidaProduto {

using services::TServiceMedidaProduto;

void Registry(http::Router& router) {
  Route<TServiceMedidaProduto>(router, {"GET /MedidaProduto", "GET /MedidaProduto/:codigo", "GET /BuscarMedidaProduto"},
                               "Não foi possível buscar medida produto: ", kSingle,
                               [](TServiceMedidaProduto& s, const Inputs& in) {
                                 return s.Get(in.pathThenQuery("codigo"), in.query("parte"), in.empresa());
                               });
}

}  // namespace navro::controllers::MedidaProduto
