#include "Controllers/PrecoParteProduto.h"

#include "Controllers/Handler.h"
#include "Services/PrecoParteProduto.h"

namespace navro::controllers::PrecoParteProduto {

using services::TServicePrecoParteProduto;

void Registry(http::Router& router) {
  Route<TServicePrecoParteProduto>(
      router, {"GET /PrecoParteProduto/:codigo", "GET /BuscarPrecoParteProduto"},
      "Não foi possível buscar preco parte produto: ", kSingle,
      [](TServicePrecoParteProduto& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
  Route<TServicePrecoParteProduto>(
      router, {"POST /PrecoParteProduto"}, "Não foi possível processar preco parte produto: ", kSingle,
      [](TServicePrecoParteProduto& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::PrecoParteProduto
