#include "Controllers/OrdemTinturaria.h"

#include "Controllers/Handler.h"
#include "Services/OrdemTinturaria.h"

namespace navro::controllers::OrdemTinturaria {

using services::TServiceOrdemTinturaria;

void Registry(http::Router& router) {
  Route<TServiceOrdemTinturaria>(router, {"GET /OrdemTinturaria", "GET /OrdemTinturaria/:numero"},
                                 "Não foi possível buscar ordem tinturaria: ", kList,
                                 [](TServiceOrdemTinturaria& s, const Inputs& in) {
                                   return s.Get(in.pathThenQuery("numero"), in.query("cnpj"), in.empresa(),
                                                in.query("dats"));
                                 });
}

}  // namespace navro::controllers::OrdemTinturaria
