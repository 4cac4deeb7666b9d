#include "Controllers/EstampaProduto.h"

#include "Controllers/Handler.h"
#include "Services/EstampaProduto.h"

namespace navro::controllers::EstampaProduto {

using services::TServiceEstampaProduto;

void Registry(http::Router& router) {
  Route<TServiceEstampaProduto>(
      router, {"POST /EstampaProduto"}, "Não foi possível processar estampa: ", kSingle,
      [](TServiceEstampaProduto& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  Route<TServiceEstampaProduto>(router, {"GET /EstampaProduto/:produto", "GET /BuscarEstampaProduto"},
                                "Não foi possível buscar estampa: ", kList,
                                [](TServiceEstampaProduto& s, const Inputs& in) {
                                  return s.Get(in.pathThenQuery("produto"), in.query("estampa"), in.empresa());
                                });
}

}  // namespace navro::controllers::EstampaProduto
