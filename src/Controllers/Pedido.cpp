#include "Controllers/Pedido.h"

#include "Controllers/Handler.h"
#include "Services/Pedido.h"

namespace navro::controllers::Pedido {

using services::TServicePedido;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar pedido: ";
}

void Registry(http::Router& router) {
  Route<TServicePedido>(router, {"GET /Pedido", "GET /PedidoLista"}, kBuscar, kList,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.GetList({.empresa = in.empresa(),
                                            .emissao = in.query("emissao"),
                                            .alteracao = in.query("alteracao"),
                                            .cnpj = in.query("cnpj"),
                                            .situacao = in.query("situacao"),
                                            .statusCom = in.query("status_com"),
                                            .statusFin = in.query("status_fin"),
                                            .todasEmpresas = in.query("todas_empresas"),
                                            .usuario = in.query("usuario"),
                                            .codcli = in.query("codcli"),
                                            .codrep = in.query("codrep"),
                                            .cnpjRep = in.query("cnpj_rep")});
                        });
  Route<TServicePedido>(router, {"GET /Pedido/:numero", "GET /BuscarPedido"}, kBuscar, kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.Get(in.pathThenQuery("numero"), in.query("ped_cli"), in.empresa());
                        });
  Route<TServicePedido>(router, {"POST /Pedido"}, "Erro ao processar pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.Post(in.body(), in.query("alterar_itens"));
                        });
  Route<TServicePedido>(router, {"PATCH /Pedido/Status/:numero", "POST /StatusPedido"},
                        "Não foi possível atualizar status do pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.PatchStatus(in.body(), in.pathThenQuery("numero"), in.empresa(),
                                               in.query("usuario"));
                        });
  Route<TServicePedido>(router, {"GET /Pedido/Fornecedor"}, kBuscar, kList, [](TServicePedido& s, const Inputs& in) {
    return s.GetListaFornecedor({.emissao = in.query("dt_emissao"),
                                 .alteracao = in.query("dt_altera"),
                                 .cnpj = in.query("cnpj"),
                                 .bloqueio = in.query("bloqueio"),
                                 .financeiro = in.query("financeiro"),
                                 .situacao = in.query("situacao"),
                                 .empresa = in.empresa(),
                                 .todasEmpresas = in.query("todas_empresas"),
                                 .usuario = in.query("usuario"),
                                 .faturaIni = in.query("dt_fatura_ini"),
                                 .faturaFim = in.query("dt_fatura_fim")});
  });
  Route<TServicePedido>(router, {"GET /Pedido/Fornecedor/:numero"}, kBuscar, kList,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.GetPedidoFornecedor(in.path("numero"), in.query("cnpj"), in.empresa());
                        });
  Route<TServicePedido>(router, {"PATCH /Pedido/Fornecedor/Fatura/:numero"},
                        "Não foi possível atualizar os itens do pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.PatchPedido(in.body(), in.path("numero"), in.empresa(), in.query("cnpj"),
                                               in.query("usuario"));
                        });
  Route<TServicePedido>(router, {"DELETE /Pedido/:numero"}, "Não foi possível excluir pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) { return s.Delete(in.path("numero"), in.empresa()); });
}

}  // namespace navro::controllers::Pedido
