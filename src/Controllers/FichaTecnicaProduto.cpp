#include "Controllers/FichaTecnicaProduto.h"

#include "Controllers/Handler.h"
#include "Services/FichaTecnicaProduto.h"

namespace navro::controllers::FichaTecnicaProduto {

using services::TServiceFichaTecnicaProduto;

void Registry(http::Router& router) {
  Route<TServiceFichaTecnicaProduto>(router, {"POST /FichaTecnicaProduto"}, "Não foi possível processar ficha técnica: ",
                                     kSingle, [](TServiceFichaTecnicaProduto& s, const Inputs& in) {
                                       return s.Post(in.body(), in.empresa());
                                     });
  Route<TServiceFichaTecnicaProduto>(
      router, {"GET /FichaTecnicaProduto/:codigo", "GET /BuscarFichaTecnicaProduto"},
      "Não foi possível buscar ficha técnica: ", kSingle, [](TServiceFichaTecnicaProduto& s, const Inputs& in) {
        return s.Get(in.pathThenQuery("codigo"), in.query("parte"), in.empresa(), in.query("insumo"));
      });
}

}  // namespace navro::controllers::FichaTecnicaProduto
