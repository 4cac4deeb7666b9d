#include "Controllers/Preco.h"

#include "Controllers/Handler.h"
#include "Services/Preco.h"

namespace navro::controllers::Preco {

using services::TServicePreco;

void Registry(http::Router& router) {
  Route<TServicePreco>(router, {"GET /Preco", "GET /Preco/:produto", "GET /BuscarPreco"},
                       "Não foi possível buscar preço: ", kList, [](TServicePreco& s, const Inputs& in) {
                         return s.Get(in.pathThenQuery("produto"), in.query("codigo"), in.query("desc_produto"),
                                      in.empresa());
                       });
}

}  // namespace navro::controllers::Preco
