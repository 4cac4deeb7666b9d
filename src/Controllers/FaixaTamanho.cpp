#include "Controllers/FaixaTamanho.h"

#include "Controllers/Handler.h"
#include "Services/FaixaTamanho.h"

namespace navro::controllers::FaixaTamanho {

using services::TServiceFaixaTamanho;

void Registry(http::Router& router) {
  Route<TServiceFaixaTamanho>(
      router, {"GET /FaixaTamanho", "GET /FaixaTamanho/:codigo", "GET /FaixaTamanhoLista"},
      "Não foi possível buscar Faixa Tamanho: ", kList,
      [](TServiceFaixaTamanho& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
  Route<TServiceFaixaTamanho>(
      router, {"POST /FaixaTamanho"}, "Não foi possível processar faixa tamanho: ", kSingle,
      [](TServiceFaixaTamanho& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::FaixaTamanho
