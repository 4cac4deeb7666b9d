#include "Controllers/ParteProduto.h"

#include "Controllers/Handler.h"
#include "Services/ParteProduto.h"

namespace navro::controllers::ParteProduto {

using services::TServiceParteProduto;

void Registry(http::Router& router) {
  Route<TServiceParteProduto>(
      router, {"GET /ParteProduto", "GET /ParteProduto/:codigo", "GET /ParteProdutoLista"},
      "Não foi possível buscar parte produto: ", kList,
      [](TServiceParteProduto& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
  Route<TServiceParteProduto>(
      router, {"POST /ParteProduto"}, "Não foi possível processar parte produto: ", kSingle,
      [](TServiceParteProduto& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::ParteProduto
