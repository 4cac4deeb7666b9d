#include "Controllers/Representante.h"

#include "Controllers/Handler.h"
#include "Services/Representante.h"

namespace navro::controllers::Representante {

using services::TServiceRepresentante;

void Registry(http::Router& router) {
  // "/Representante/Lancamento" is a fixed segment: it wins over "/Representante/:codrep".
  Route<TServiceRepresentante>(router, {"GET /Representante", "GET /Representante/:codrep", "GET /RepresentanteLista"},
                               "Não foi possível buscar Representante: ", kList,
                               [](TServiceRepresentante& s, const Inputs& in) {
                                 return s.Get(in.pathThenQuery("codrep"), in.query("cnpj"), in.empresa(),
                                              in.query("nome"));
                               });
  Route<TServiceRepresentante>(router, {"GET /Representante/Lancamento", "GET /Representante/Lancamento/:codrep"},
                               "Não foi possível buscar Lançamentos: ", kList,
                               [](TServiceRepresentante& s, const Inputs& in) {
                                 return s.GetLancamento(in.pathThenQuery("codrep"), in.query("dt_lan"),
                                                        in.query("pago"), in.empresa());
                               });
}

}  // namespace navro::controllers::Representante
