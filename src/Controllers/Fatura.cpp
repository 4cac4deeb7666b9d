#include "Controllers/Fatura.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/Fatura.h"
#include "Services/FaturaRules.h"
#include "Utils/Imagem.h"
#include "Utils/Ini.h"
#include "Utils/PastasImagem.h"

namespace navro::controllers::Fatura {

using services::TServiceFatura;

namespace {

// The stored XML or PDF file of an invoice, as an octet stream.
void AnswerInvoiceFile(const Inputs& in, http::Response& res) {
  const auto base = utils::PastaBaseImagens(utils::LerIni("caminho", "path", ""), true);
  const auto file = services::fatura::ArquivoDaFatura(base, in.empresa(), in.path("chave"), in.query("tipo"));
  res.content = http::StreamContent{utils::LerArquivoImagem(file)};
  res.status = 200;
}

}  // namespace

void Registry(http::Router& router) {
  Route<TServiceFatura>(router, {"GET /Fatura", "GET /Fatura/:fatura"}, "Não foi possível buscar fatura: ", kList,
                        [](TServiceFatura& s, const Inputs& in) {
                          return s.GetFatura({.fatura = in.pathThenQuery("fatura"),
                                              .codcli = in.query("codcli"),
                                              .cnpj = in.query("cnpj"),
                                              .dtEmissao = in.query("dt_emissao"),
                                              .tpBase = in.query("tp_base"),
                                              .empresa = in.empresa()});
                        });
  Route<TServiceFatura>(router, {"GET /Fatura/Pedido", "GET /FaturaPedidoLista"}, "Não foi possível buscar fatura: ",
                        kList, [](TServiceFatura& s, const Inputs& in) {
                          return s.GetPedido({.fatura = in.query("fatura"),
                                              .pedido = in.query("pedido"),
                                              .empresa = in.empresa(),
                                              .emissao = in.query("emissao"),
                                              .cnpj = in.query("cnpj"),
                                              .todasEmpresas = in.query("todas_empresas"),
                                              .usuario = in.query("usuario"),
                                              .impresso = in.query("impresso"),
                                              .tipoFiscal = in.query("tipo_fiscal")});
                        });
  Route<TServiceFatura>(router, {"GET /Fatura/XML/:chave", "GET /BuscarXML"}, "Não foi possível buscar XML: ", kSingle,
                        [](TServiceFatura& s, const Inputs& in) {
                          return s.GetXML(in.pathThenQuery("chave"), in.query("pedido"), in.empresa());
                        });
  AddRoutes(
      router, {"GET /Fatura/Download/:chave"},
      [](http::Request& req, http::Response& res) {
        try {
          AnswerInvoiceFile(Inputs(req), res);
        } catch (const std::exception& e) {
          RaiseRouteError("Não foi possível processar a solicitação: ", e.what(), kSingle);
        }
      },
      http::StepCost::kMayWait);
}

}  // namespace navro::controllers::Fatura
