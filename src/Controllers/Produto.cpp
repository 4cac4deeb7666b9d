#include "Controllers/Produto.h"

#include "Controllers/Handler.h"
#include "Services/Produto.h"

namespace navro::controllers::Produto {

using services::TServiceProduto;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar produto: ";
constexpr const char* kImagem = "Não foi possível processar imagem: ";
}  // namespace

void Registry(http::Router& router) {
  Route<TServiceProduto>(router, {"GET /Produto"}, kBuscar, kList, [](TServiceProduto& s, const Inputs& in) {
    return s.Get(in.query("codigo"), in.query("data"), in.query("colecao"), in.query("tab_pre"), in.empresa());
  });
  Route<TServiceProduto>(router, {"GET /Produto/:codigo", "GET /ProdutoLista"}, kBuscar, kList,
                         [](TServiceProduto& s, const Inputs& in) {
                           return s.GetList(in.pathThenQuery("codigo"), in.query("data"), in.query("colecao"),
                                            in.query("tab_pre"), in.empresa());
                         });
  Route<TServiceProduto>(router, {"POST /Produto"}, "Não foi possível processar produto: ", kSingle,
                         [](TServiceProduto& s, const Inputs& in) { return s.Post(in.body(), in.empresa(), false); });
  Route<TServiceProduto>(router, {"POST /Prototipo"}, "Não foi possível processar protótipo: ", kSingle,
                         [](TServiceProduto& s, const Inputs& in) { return s.Post(in.body(), in.empresa(), true); });
  Route<TServiceProduto>(router, {"GET /Produto/Imagem/:codigo", "GET /CarregaImagemProduto"},
                         "Não foi possível buscar imagem: ", kSingle, [](TServiceProduto& s, const Inputs& in) {
                           return s.GetImagem(in.pathThenQuery("codigo"), in.query("tipo_item"),
                                              in.query("img_padrao"));
                         });
  Route<TServiceProduto>(router, {"POST /Produto/Imagem", "POST /ImagemProduto"}, kImagem, kSingle,
                         [](TServiceProduto& s, const Inputs& in) { return s.PostImagem(in.body(), ""); });
  Route<TServiceProduto>(router, {"PATCH /Produto/Barra"}, "Não foi possível processar barra produto: ", kSingle,
                         [](TServiceProduto& s, const Inputs& in) { return s.PatchBarra(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Produto
