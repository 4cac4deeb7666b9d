#include "Controllers/Receber.h"

#include "Controllers/Handler.h"
#include "Services/Receber.h"

namespace navro::controllers::Receber {

using services::TServiceReceber;

void Registry(http::Router& router) {
  Route<TServiceReceber>(router, {"GET /Receber", "GET /Receber/:numero", "GET /FinanceiroLista"},
                         "Não foi possível buscar financeiro: ", kList, [](TServiceReceber& s, const Inputs& in) {
                           return s.Get({.numero = in.pathThenQuery("numero"),
                                         .cnpj = in.query("cnpj"),
                                         .emissao = in.query("emissao"),
                                         .vencimento = in.query("vencimento"),
                                         .vencimentoFim = in.query("vencimento_fim"),
                                         .pagamento = in.query("pagamento"),
                                         .movimento = in.query("movimento"),
                                         .situacao = in.query("situacao"),
                                         .empresa = in.empresa(),
                                         .pedido = in.query("pedido"),
                                         .todasEmpresas = in.query("todas_empresas"),
                                         .usuario = in.query("usuario"),
                                         .tipo = in.query("tipo")});
                         });
  Route<TServiceReceber>(router, {"PATCH /Receber/Status/:numero", "POST /AlterarStatusFinanceiro"},
                         "Não foi possível processar status: ", kSingle,
                         [](TServiceReceber& s, const Inputs& in) { return s.PatchStatus(in.body()); });
}

}  // namespace navro::controllers::Receber
