#include "Controllers/Combinacao.h"

#include "Controllers/Handler.h"
#include "Services/Combinacao.h"

namespace navro::controllers::Combinacao {

using services::TServiceCombinacao;

void Registry(http::Router& router) {
  Route<TServiceCombinacao>(
      router, {"GET /Combinacao", "GET /Combinacao/:codigo", "GET /BuscarCombinacao"},
      "Não foi possível buscar combinação: ", kSingle,
      [](TServiceCombinacao& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
  Route<TServiceCombinacao>(router, {"POST /Combinacao"}, "Não foi possível processar combinação: ", kSingle,
                            [](TServiceCombinacao& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Combinacao
