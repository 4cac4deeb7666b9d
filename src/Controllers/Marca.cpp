#include "Controllers/Marca.h"

#include "Controllers/Handler.h"
#include "Services/Marca.h"

namespace navro::controllers::Marca {

using services::TServiceMarca;

void Registry(http::Router& router) {
  Route<TServiceMarca>(router, {"GET /Marca", "GET /Marca/:codigo", "GET /MarcaLista"},
                       "Não foi possível buscar Marca: ", kList,
                       [](TServiceMarca& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
  Route<TServiceMarca>(router, {"POST /Marca"}, "Não foi possível processar marca: ", kSingle,
                       [](TServiceMarca& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Marca
