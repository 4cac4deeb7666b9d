// The product availability list (GET "/ProdutoEstoque") on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class ProdutoEstoqueRoutes : public ServerWithDatabase {
 protected:
  // The row of one colour and size (fails the test when absent).
  static bj::object Item(const HttpResponse& r, const std::string& cor, const std::string& tam) {
    bj::value v = Json(r);
    if (v.is_array())
      for (const bj::value& row : v.as_array())
        if (row.at("cor") == cor.c_str() && row.at("tam") == tam.c_str()) return row.as_object();
    ADD_FAILURE() << cor << "/" << tam << " not in " << r.body;
    return {};
  }
};

TEST_F(ProdutoEstoqueRoutes, StockOrdersGridOrderAndProduction) {
  auto r = get("/ProdutoEstoque?codigo=000001");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(bj::serialize(Item(r, "000001", "P")),
            R"({"barra":"7890000000011","cor":"000001","desc_cor":"BRANCO","tam":"P","estoque":20,"saldo_estoque":13,)"
            R"("grade_v":1,"grade_v1":2,"grade_v2":0,"barracli":"","producao":10})");
  EXPECT_EQ(Item(r, "000002", "M").at("grade_v2"), 3);
  // Production orders count in every company of the user: company 002 holds the same order.
  auto todas = get("/ProdutoEstoque?codigo=000001&cor=000001&tamanho=P&todas_empresas=S&usuario=DEMO");
  ASSERT_EQ(todas.status, 200) << todas.body;
  EXPECT_EQ(Item(todas, "000001", "P").at("producao"), 20);
  EXPECT_EQ(Item(todas, "000001", "P").at("estoque"), 20);  // stock of the default company only
}

TEST_F(ProdutoEstoqueRoutes, FiltersNarrowTheRows) {
  ExpectListCases(
      {
          {"/ProdutoEstoque?codigo=000002", "cor", {"000001", "000002"}, ""},
          {"/ProdutoEstoque?codigo=000002&cor_ativa=S", "cor", {"000001"}, ""},
          {"/ProdutoEstoque?codigo=000002&deposito=002", "cor", {"000001"}, ""},
          {"/ProdutoEstoque?codigo=000002&tamanho=M", "cor", {"000002"}, ""},
          {"/ProdutoEstoque?codigo=000001&colecao=01;;02", "tam", {"G", "G", "M", "M", "P", "P"}, ""},
          {"/ProdutoEstoque", "", {}, "Não foi possível processar a busca do estoque: codigo inválido."},
          {"/ProdutoEstoque?codigo=000001&todas_empresas=S", "", {},
           "Não foi possível processar a busca do estoque: Obrigatorio informar usuario para consultar com todas_empresas."},
          {"/ProdutoEstoque?codigo=999999", "", {}, "Não foi possível processar a busca do estoque: Nenhum item encontrado."},
      },
      [](const std::string& t) { return get(t); });
}

TEST_F(ProdutoEstoqueRoutes, ANegativeBalanceAnswersZero) {
  auto conn = connect();
  // Colour AZ size GG of 000001 holds 2 pieces; a released order asks for 5.
  conn->execute(db::Query("INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, DEPOSITO, QUANTIDADE) "
                          "VALUES ('000001', 'AZ', 'GG', '001', 2)"));
  db::DataSet pedido = conn->open(db::Query("SELECT NUMERO FROM PEDIDO_001 WHERE BLOQUEIO = '1' ORDER BY NUMERO"));
  ASSERT_FALSE(pedido.empty());
  pedido.first();
  const std::string numero = std::get<std::string>(pedido.value(0));
  conn->execute(db::Query("INSERT INTO PED_ITEN_001 (NUMERO, CODIGO, COR, TAM, QTDE, PRECO) VALUES ('" + numero +
                          "', '000001', 'AZ', 'GG', 5, 1)"));
  bj::object g = Item(get("/ProdutoEstoque?codigo=000001&cor=AZ"), "AZ", "GG");
  EXPECT_EQ(g.at("estoque"), 2);
  EXPECT_EQ(g.at("saldo_estoque"), 0);  // 2 - 5 = -3
}

}  // namespace
}  // namespace navro::test
