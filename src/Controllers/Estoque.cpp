#include "Controllers/Estoque.h"

#include "Controllers/Handler.h"
#include "Services/Estoque.h"
#include "Services/ServiceHelpers.h"

namespace navro::controllers::Estoque {

using services::TServiceEstoque;

void Registry(http::Router& router) {
  Route<TServiceEstoque>(router, {"GET /ProdutoEstoque"}, "Não foi possível processar a busca do estoque: ", kSingle,
                         [](TServiceEstoque& s, const Inputs& in) {
                           return s.GetProdutoEstoque(in.query("codigo"), in.query("cor"), in.query("tamanho"),
                                                      in.query("deposito"), in.query("todas_empresas"),
                                                      in.query("usuario"), in.query("colecao"),
                                                      in.query("cor_ativa"));
                         });
  Route<TServiceEstoque>(router, {"POST /Estoque"}, "Não foi possível processar estoque: ", kSingle,
                         [](TServiceEstoque& s, const Inputs& in) {
                           return s.Post(in.body(), in.query("usuario"), in.empresa(),
                                         in.header("navro-source") == "navro-gestao");
                         });
  Route<TServiceEstoque>(router, {"POST /Estoque/Transferencia"}, "Não foi possível transferir estoque: ", kSingle,
                         [](TServiceEstoque& s, const Inputs& in) {
                           return s.PostTransferencia(in.body(), in.query("usuario"), in.empresa(),
                                                      in.header("navro-source") == "navro-gestao");
                         });
  Route<TServiceEstoque>(router, {"GET /Estoque"}, "Não foi possível processar a busca do estoque: ", kList,
                         [](TServiceEstoque& s, const Inputs& in) {
                           return s.Get(in.empresa(), in.query("codigo"), in.query("cor"), in.query("tam"),
                                        in.query("deposito"), in.query("lote"), in.query("estoque"),
                                        in.query("cor_ativa"));
                         });
  Route<TServiceEstoque>(router, {"GET /Estoque/Movimento", "GET /MovimentacaoLista"},
                         "Não foi possível buscar movimentação: ", kList, [](TServiceEstoque& s, const Inputs& in) {
                           for (const char* required : {"data", "hora", "deposito"})
                             if (services::Blank(in.query(required)))
                               throw std::runtime_error(std::string("Parâmetro de consulta inválido: ") + required +
                                                        ".");
                           return s.GetMovimentacao(in.query("data"), in.query("hora"), in.query("deposito"),
                                                    in.query("operacao"), in.empresa());
                         });
}

}  // namespace navro::controllers::Estoque
