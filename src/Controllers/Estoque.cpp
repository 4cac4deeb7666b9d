#include "Controllers/Estoque.h"

#include "Controllers/Handler.h"
#include "Services/Estoque.h"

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
}

}  // namespace navro::controllers::Estoque
