#include "Controllers/Deposito.h"

#include "Controllers/Handler.h"
#include "Services/Deposito.h"

namespace navro::controllers::Deposito {

using services::TServiceDeposito;

void Registry(http::Router& router) {
  Route<TServiceDeposito>(router, {"GET /Deposito", "GET /Deposito/:codigo", "GET /DepositoLista"},
                          "Não foi possível buscar Deposito: ", kList, [](TServiceDeposito& s, const Inputs& in) {
                            return s.Get(in.path("codigo"), in.query("prioridade"), in.empresa());
                          });
}

}  // namespace navro::controllers::Deposito
