#include "Controllers/Inspecao.h"

#include "Controllers/Handler.h"
#include "Services/Inspecao.h"

namespace navro::controllers::Inspecao {

using services::TServiceInspecao;

void Registry(http::Router& router) {
  constexpr RouteOptions kMessageAlone{false, false, 400};
  Route<TServiceInspecao>(router, {"POST /Inspecao"}, "Não foi possível processar inspeção: ", kSingle,
                          [](TServiceInspecao& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  Route<TServiceInspecao>(router, {"POST /Inspecao/Imagem/:numero", "POST /GravaImagensInspecao"}, "", kMessageAlone,
                          [](TServiceInspecao& s, const Inputs& in) { return s.PostImagem(in.path("numero"), in.body()); });
  Route<TServiceInspecao>(router, {"GET /BuscarCargaInspecao"}, "", kMessageAlone,
                          [](TServiceInspecao& s, const Inputs& in) { return s.GetBuscarCargaInspecao(in.empresa()); });
}

}  // namespace navro::controllers::Inspecao
