#include "Controllers/RastreioFatura.h"

#include "Controllers/Handler.h"
#include "Services/RastreioFatura.h"

namespace navro::controllers::RastreioFatura {

using services::TServiceRastreioFatura;

void Registry(http::Router& router) {
  Route<TServiceRastreioFatura>(router, {"GET /RastreioFatura"}, "Não foi possível buscar rastreio fatura: ", kList,
                                [](TServiceRastreioFatura& s, const Inputs& in) {
                                  return s.Get(in.query("data"), in.query("nota"), in.empresa());
                                });
}

}  // namespace navro::controllers::RastreioFatura
