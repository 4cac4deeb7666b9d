#include "Controllers/Pedido.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/Pedido.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::controllers::Pedido {

using services::Blank;
using services::TServicePedido;

namespace {

constexpr const char* kBuscar = "Não foi possível buscar pedido: ";

// The handler checks refuse with the message alone; the route adds its prefix.
void Require(bool ok, const char* message) {
  if (!ok) throw std::runtime_error(message);
}

}  // namespace

void Registry(http::Router& router) {
  Route<TServicePedido>(router, {"GET /Pedido", "GET /PedidoLista"}, kBuscar, kList,
                        [](TServicePedido& s, const Inputs& in) {
                          services::PedidoListFilter f{in.empresa(),          in.query("emissao"),
                                                       in.query("alteracao"), in.query("cnpj"),
                                                       in.query("situacao"),  in.query("status_com"),
                                                       in.query("status_fin"), in.query("todas_empresas"),
                                                       in.query("usuario"),   in.query("codcli"),
                                                       in.query("codrep"),    in.query("cnpj_rep")};
                          Require(!Blank(f.emissao) || !Blank(f.alteracao), "Data de emissão inválida.");
                          Require(utils::Trim(f.todasEmpresas) != "S" || !Blank(f.usuario),
                                  "Obrigatorio informar usuario para consultar com todas_empresas.");
                          return s.GetList(f);
                        });
  Route<TServicePedido>(router, {"GET /Pedido/:numero", "GET /BuscarPedido"}, kBuscar, kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          const std::string& numero = in.pathThenQuery("numero");
                          const std::string& pedCli = in.query("ped_cli");
                          Require(!Blank(numero) || !Blank(pedCli), "numero / ped_cli inválido(s).");
                          return s.Get(numero, pedCli, in.empresa());
                        });
  Route<TServicePedido>(router, {"POST /Pedido"}, "Erro ao processar pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          return s.Post(in.body(), in.query("alterar_itens"));
                        });
  Route<TServicePedido>(router, {"PATCH /Pedido/Status/:numero", "POST /StatusPedido"},
                        "Não foi possível atualizar status do pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          const std::string& numero = in.pathThenQuery("numero");
                          Require(!Blank(numero), "numero inválido.");
                          return s.PatchStatus(in.body(), numero, in.empresa(), in.query("usuario"));
                        });
  Route<TServicePedido>(router, {"GET /Pedido/Fornecedor"}, kBuscar, kList, [](TServicePedido& s, const Inputs& in) {
    services::PedidoFornecedorFilter f{in.query("dt_emissao"),    in.query("dt_altera"),     in.query("cnpj"),
                                       in.query("bloqueio"),      in.query("financeiro"),    in.query("situacao"),
                                       in.empresa(),              in.query("todas_empresas"), in.query("usuario"),
                                       in.query("dt_fatura_ini"), in.query("dt_fatura_fim")};
    Require(!Blank(f.cnpj), "cnpj inválido.");
    Require(utils::Trim(f.todasEmpresas) != "S" || !Blank(f.usuario),
            "Obrigatório informar usuario para consultar com todas_empresas.");
    return s.GetListaFornecedor(f);
  });
  Route<TServicePedido>(router, {"GET /Pedido/Fornecedor/:numero"}, kBuscar, kList,
                        [](TServicePedido& s, const Inputs& in) {
                          const std::string& cnpj = in.query("cnpj");
                          const std::string& numero = in.path("numero");
                          Require(!Blank(cnpj), "cnpj inválido.");
                          Require(!Blank(numero), "numero inválido.");
                          return s.GetPedidoFornecedor(numero, cnpj, in.empresa());
                        });
  Route<TServicePedido>(router, {"PATCH /Pedido/Fornecedor/Fatura/:numero"},
                        "Não foi possível atualizar os itens do pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          const std::string& numero = in.path("numero");
                          const std::string& cnpj = in.query("cnpj");
                          Require(!Blank(numero), "numero inválido.");
                          Require(!Blank(cnpj), "cnpj inválido.");
                          return s.PatchPedido(in.body(), numero, in.empresa(), cnpj, in.query("usuario"));
                        });
  Route<TServicePedido>(router, {"DELETE /Pedido/:numero"}, "Não foi possível excluir pedido: ", kSingle,
                        [](TServicePedido& s, const Inputs& in) {
                          const std::string& numero = in.path("numero");
                          Require(!Blank(numero), "número inválido.");
                          return s.Delete(numero, in.empresa());
                        });
}

}  // namespace navro::controllers::Pedido
