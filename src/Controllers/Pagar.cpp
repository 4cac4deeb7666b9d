#include "Controllers/Pagar.h"

#include "Controllers/Handler.h"
#include "Services/Pagar.h"

namespace navro::controllers::Pagar {

using services::TServicePagar;

void Registry(http::Router& router) {
  Route<TServicePagar>(router, {"GET /Pagar", "GET /Pagar/:numero", "GET /PagarLista"},
                       "Não foi possível buscar contas a pagar: ", kList, [](TServicePagar& s, const Inputs& in) {
                         return s.Get({.numero = in.pathThenQuery("numero"),
                                       .empresa = in.empresa(),
                                       .usuario = in.query("usuario"),
                                       .todasEmpresas = in.query("todas_empresas"),
                                       .emissao = in.query("emissao")});
                       });
  Route<TServicePagar>(router, {"PATCH /Pagar/Status/:numero", "POST /StatusPagar"},
                       "Não foi possível processar status contas a pagar: ", kSingle,
                       [](TServicePagar& s, const Inputs& in) {
                         return s.PatchStatus(in.pathThenQuery("numero"), in.empresa(), in.query("usuario"),
                                              in.body());
                       });
}

}  // namespace navro::controllers::Pagar
