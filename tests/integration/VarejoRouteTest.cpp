// The shop counter on the real server: the product list, recording sales and
// budgets with their stock checks and exits, the sales list and one sale.
#include <atomic>
#include <thread>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class VarejoRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      conn.execute(db::Query("INSERT INTO TABPRECO_PROMO_001 (REGIAO, CODIGO, TIPO, PRECO_PROMO, DT_PROMO) "
                             "VALUES ('01', '000001', 'P', 39.90, '2999-12-31')"));
    });
  }

 protected:
  static void Exec(const std::string& sql) { connect()->execute(db::Query(sql)); }
  static void SetParam(const char* tipo, int codigo, const char* valor) {
    Exec(std::string("UPDATE EMP_PARAM SET VALOR = '") + valor + "' WHERE TIPO = '" + tipo +
         "' AND CODIGO = " + std::to_string(codigo) + " AND EMPRESA = '001'");
  }
  static double Stock(const std::string& codigo, const std::string& cor, const std::string& tam) {
    const std::string sum = Scalar("SELECT SUM(QUANTIDADE) FROM PA_ITEN_001 WHERE CODIGO = '" + codigo +
                                   "' AND COR = '" + cor + "' AND TAM = '" + tam + "' AND DEPOSITO = '001'");
    return sum.empty() ? 0 : std::stod(sum);
  }
  static std::string Count(const std::string& table, long long codven) {
    return Scalar("SELECT COUNT(*) FROM " + table + "_001 WHERE CODVEN = " + std::to_string(codven));
  }

  struct Line {
    std::string codigo, cor, tam;
    double quantidade = 1, valor = 49.9;
    std::string deposito = "001";
  };
  static std::string Body(long long codven, const char* tipo, const std::vector<Line>& lines,
                          const std::string& codcli = "000001", const std::string& codrep = "000001") {
    bj::array itens;
    int n = 0;
    for (const Line& l : lines)
      itens.push_back(bj::object{{"coditven", ++n},  {"codigo", l.codigo},     {"cor", l.cor},
                                 {"tam", l.tam},     {"lote", "000000"},      {"deposito", l.deposito},
                                 {"quantidade", l.quantidade}, {"valor", l.valor}, {"preco_orig", l.valor},
                                 {"regiao", "01"}});
    bj::object header{{"codven", codven}, {"codcli", codcli},   {"codrep", codrep}, {"data", "10/03/2024"},
                      {"valor", 49.9},    {"valor_bruto", 49.9}, {"tabela", "01"},   {"tipo_venda", tipo},
                      {"observacao", "PAGO NO PIX"}};
    header["itens"] = std::move(itens);
    return bj::serialize(bj::array{header});
  }
  static HttpResponse Sell(const std::string& body) { return post("/VendaVarejo?usuario=DEMO&empresa=001", body); }
};

TEST_F(VarejoRoutes, ProductListShowsWhatTheTillMaySell) {
  const std::string base = "/ProdutoVarejoLista?empresa=001&usuario=DEMO&regiao=01&venda=0";
  ExpectListCases(
      {
          // Size G of colour 000001 has no stock: a sale does not offer it, a budget does.
          {base + "&tipo_venda=V&barra=000001", "tam", {"G", "M", "M", "P", "P"}, ""},
          {base + "&tipo_venda=O&barra=000001", "tam", {"G", "G", "M", "M", "P", "P"}, ""},
          {base + "&tipo_venda=V&barra=7890000000028", "tam", {"M"}, ""},
          {base + "&tipo_venda=V&filtro=000001", "codigo", {"000001", "000001", "000001", "000001", "000001"}, ""},
          {base + "&tipo_venda=V&filtro=camisetabas", "codigo", {"000001", "000001", "000001", "000001", "000001"}, ""},
          {base + "&tipo_venda=V&filtro=NADA", "codigo", {}, ""},
          {"/ProdutoVarejoLista?empresa=001&usuario=DEMO&regiao=99&venda=0&tipo_venda=V", "codigo", {}, ""},
          {"/ProdutoVarejoLista?empresa=001&regiao=01&venda=abc", "", {}, "'abc' is not a valid integer value"},
      },
      [](const std::string& t) { return get(t); });
  auto r = get(base + "&tipo_venda=V&barra=7890000000028");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value answer = Json(r);
  const bj::object& row = answer.as_array()[0].as_object();
  EXPECT_EQ(row.at("unidade"), "PC");
  EXPECT_EQ(row.at("deposito"), "001");
  EXPECT_EQ(row.at("preco_promo").to_number<double>(), 39.9);
  EXPECT_EQ(row.at("qtde").to_number<double>(), 15);
}

TEST_F(VarejoRoutes, SalesListFiltersByDateRepresentativeAndStatus) {
  const std::string base = "/VendaVarejoLista?empresa=001&data=01/03/2024";
  ExpectListCases(
      {
          {base + "&status=0", "codven", {"1001"}, ""},
          {base + "&status=1", "codven", {"1002"}, ""},
          {base + "&status=2", "codven", {"1004"}, ""},
          {base + "&status=3", "codven", {"1003"}, ""},
          {base + "&status=6", "codven", {"1005"}, ""},
          {base + "&status=7", "codven", {"1001", "1002"}, ""},
          {base + "&status=9", "codven", {"1001", "1002", "1003", "1004", "1005"}, ""},
          {base + "&status=9&data_fim=02/03/2024", "codven", {"1001", "1002"}, ""},
          {base + "&status=9&codrep=000002", "codven", {"1003"}, ""},
          {base + "&status=9&codrep2=000002", "codven", {"1001", "1003"}, ""},
          {"/VendaVarejoLista?empresa=001&data=02/03/2024&status=9&data_fim=02/03/2024", "codven", {"1002"}, ""},
          {"/VendaVarejoLista?empresa=001&data=01/03/2024&status=%27%20OR%201=1", "codven",
           {"1001", "1002", "1003", "1004", "1005"}, ""},
          {"/VendaVarejoLista?empresa=001", "", {}, "Parâmetro de consulta inválido: data."},
          {"/VendaVarejoLista?empresa=001&data=31/02/2024", "", {}, "Parâmetro de consulta inválido: data."},
          {base + "&data_fim=amanha", "", {}, "Parâmetro de consulta inválido: data_fim."},
      },
      [](const std::string& t) { return get(t); });
  auto r = get(base + "&status=9&data_fim=05/03/2024");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::array rows = Json(r).as_array();
  const bj::object& first = rows[0].as_object();
  EXPECT_EQ(first.at("codven").as_int64(), 1001);
  EXPECT_EQ(first.at("tipo"), "V");
  EXPECT_EQ(first.at("status").to_number<int>(), 0);
  EXPECT_EQ(first.at("quantidade").to_number<double>(), 2);
  EXPECT_DOUBLE_EQ(first.at("valor_liq").to_number<double>(), 99.8);
  EXPECT_EQ(first.at("nome_rep2"), "JOSE CARLOS VENDAS");
  EXPECT_EQ(first.at("empresa"), "_001");
  // An exchanged line counts against the sale.
  EXPECT_DOUBLE_EQ(rows[4].as_object().at("valor_liq").to_number<double>(), 0);
  EXPECT_EQ(rows[1].as_object().at("tipo"), "O");
  EXPECT_EQ(rows[2].as_object().at("tipo"), "");
}

TEST_F(VarejoRoutes, LooksUpOneSaleWithItsLines) {
  auto r = get("/BuscarVendaVarejo?empresa=001&venda=1001");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value answer = Json(r);
  const bj::object& v = answer.as_array()[0].as_object();
  EXPECT_EQ(v.at("codven").as_int64(), 1001);
  EXPECT_EQ(v.at("nome"), "LOJA MODA CENTRO LTDA");
  EXPECT_EQ(v.at("nome_rep2"), "JOSE CARLOS VENDAS");
  EXPECT_EQ(v.at("cdcondicao"), "4");
  EXPECT_EQ(v.at("desc_condicao"), "30/60 COM ENTRADA EM 15");
  EXPECT_EQ(v.at("observacao"), "ENTREGAR NA LOJA");
  EXPECT_EQ(v.at("nota"), "NF100");
  ASSERT_EQ(v.at("itens").as_array().size(), 1u);
  const bj::object& item = v.at("itens").as_array()[0].as_object();
  EXPECT_EQ(item.at("codigo"), "000001");
  EXPECT_EQ(item.at("tam"), "P");
  EXPECT_EQ(item.at("quantidade").to_number<double>(), 2);
  EXPECT_EQ(item.at("valor").to_number<double>(), 49.9);

  for (auto [target, message] : {std::pair{"/BuscarVendaVarejo?empresa=001", "Parâmetro de consulta inválido: venda."},
                                 {"/BuscarVendaVarejo?empresa=001&venda=9999", "Nenhum registro encontrado."},
                                 {"/BuscarVendaVarejo?empresa=001&venda=1%27%20OR%20%271", "Nenhum registro encontrado."}}) {
    auto e = get(target);
    EXPECT_EQ(e.status, 400) << target;
    EXPECT_EQ(ErrorOf(e), message) << target;
  }
}

TEST_F(VarejoRoutes, RefusedRecordingsWriteNothing) {
  const std::string prefix = "Não foi possível processar venda: ";
  const std::string item = "\r\nProduto: 000001\r\nCor: 000001\r\nTamanho: P";
  const Line p1{"000001", "000001", "P"};
  struct Case {
    std::string body, message;
  } cases[] = {
      {Body(2001, "V", {p1}, "999999"), "Cliente inexistente. Impossível continuar."},
      {Body(2001, "V", {p1}, "000001", "999999"), "Vendedor inválido. codrep 999999"},
      {Body(2001, "V", {}), "Venda sem itens, impossível continuar."},
      // The zero price is refused before the stock is looked at.
      {Body(2001, "V", {{"000001", "000001", "P", 999, 0}}), "Itens possui preço zerado. Impossível continuar." + item},
      {Body(2001, "V", {{"000001", "000001", "P", -2}}), "Item com quantidade inválida." + item},
      {Body(2001, "V", {{"000001", "000001", "P", 21}}),
       "Item com estoque insuficiente." + item + "\r\nDeposito: 001"},
      // Two lines of the same item take from the same 20 pieces.
      {Body(2001, "V", {{"000001", "000001", "P", 5}, {"000001", "000001", "P", 16}}),
       "Item com estoque insuficiente." + item + "\r\nDeposito: 001"},
      // Order 00001 reserves 4 of the 20.
      {Body(2001, "V", {{"000001", "000001", "P", 17}}),
       "Produto com quantidade reservada.\r\nQuantidade reservada:: 4" + item},
      // Released orders ask for 10 of them.
      {Body(2001, "V", {{"000001", "000001", "P", 11}}),
       "Produto com estoque reservado em pedidos.\r\nQuantidade reservada:: 10" + item},
      {Body(1001, "V", {p1}), "codven inválido. Venda já cadastrada."},
      {Body(1003, "O", {p1}), "codven inválido. Venda já cadastrada."},  // a budget does not replace a sale
      {Body(2001, "X", {p1}), "tipo_venda inválido."},
      {R"([{"codven": "", "codcli": "000001", "codrep": "000001", "tipo_venda": "V", "itens": [{"codigo": "000001", "cor": "000001", "tam": "P", "quantidade": 1, "valor": 1}]}])",
       "codven inválido."},
      {R"([{"codven": "abc", "tipo_venda": "V"}])", "Campo em formato inválido: codven"},
      {R"([{"codven": 2001, "data": "32/01/2024", "tipo_venda": "V"}])", "Campo em formato inválido: data"},
      {R"({"codven": 2001})", "O corpo da requisição deve ser um array JSON."},
  };
  const double before = Stock("000001", "000001", "P");
  const std::string sales = Scalar("SELECT COUNT(*) FROM VENDA_001");
  for (const auto& c : cases) {
    auto r = Sell(c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.message) << c.body;
  }
  EXPECT_EQ(Stock("000001", "000001", "P"), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VENDA_001"), sales);
  EXPECT_EQ(Count("ITVENDA", 2001), "0");
}

TEST_F(VarejoRoutes, SaleMovesStockOutAndBudgetHoldsNone) {
  const double before = Stock("000001", "000002", "P");
  auto sale = Sell(Body(3001, "V", {{"000001", "000002", "P", 2}}));
  ASSERT_EQ(sale.status, 200) << sale.body;
  EXPECT_EQ(bj::serialize(Json(sale)), R"([{"resultado":"Venda gravada com sucesso","codven":"3001"}])");
  EXPECT_EQ(Stock("000001", "000002", "P"), before - 2);
  EXPECT_EQ(Rows("SELECT CODCLI, CODREP2, ORCAMENTO, FECHADA, NRCAIXA, TIPO FROM VENDA_001 WHERE CODVEN = 3001"),
            "000001|000001|0|0|01|N\n");
  EXPECT_EQ(Rows("SELECT CODITVEN, CODIGO, PROMOCAO, TROCA, VOLUME FROM ITVENDA_001 WHERE CODVEN = 3001"),
            "1|000001|N|N|1\n");
  EXPECT_EQ(Scalar("SELECT OBSERVACAO FROM VENDAOBS_001 WHERE CODVEN = 3001"), "PAGO NO PIX");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'LOJA' AND DESCRICAO = 'GRAVACAO DA VENDA 3001'"), "1");

  // A budget moves nothing and may be sent again under its number.
  for (double q : {3.0, 1.0}) {
    auto budget = Sell(Body(3002, "O", {{"000001", "000002", "P", q}}));
    ASSERT_EQ(budget.status, 200) << budget.body;
    EXPECT_EQ(bj::serialize(Json(budget)), R"([{"resultado":"Orçamento gravado com sucesso","codven":"3002"}])");
  }
  EXPECT_EQ(Stock("000001", "000002", "P"), before - 2);
  EXPECT_EQ(Rows("SELECT ORCAMENTO FROM VENDA_001 WHERE CODVEN = 3002"), "1\n");
  EXPECT_EQ(std::stod(Scalar("SELECT QUANTIDADE FROM ITVENDA_001 WHERE CODVEN = 3002")), 1);
}

TEST_F(VarejoRoutes, OpenBudgetsHoldStockWhenTheShopSaysSo) {
  SetParam("LOJ", 140, "S");
  Exec("UPDATE PA_ITEN_001 SET QUANTIDADE = 5 WHERE CODIGO = '000001' AND COR = '000002' AND TAM = 'G'");
  const std::string list =
      "/ProdutoVarejoLista?empresa=001&usuario=DEMO&regiao=01&tipo_venda=V&barra=7890000000066&venda=";
  auto budget = Sell(Body(4001, "O", {{"000001", "000002", "G", 3}}));
  EXPECT_EQ(budget.status, 200) << budget.body;
  auto r = get(list + "0");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r).as_array()[0].at("qtde").to_number<double>(), 2);
  // The budget's own lines do not count against it.
  EXPECT_EQ(Json(get(list + "4001")).as_array()[0].at("qtde").to_number<double>(), 5);
  const std::string held = "Não foi possível processar venda: Item com estoque insuficiente.\r\nProduto: 000001"
                           "\r\nCor: 000002\r\nTamanho: G";
  EXPECT_EQ(ErrorOf(Sell(Body(4002, "O", {{"000001", "000002", "G", 3}}))), held);
  EXPECT_EQ(ErrorOf(Sell(Body(4003, "V", {{"000001", "000002", "G", 3}}))), held);
  // Re-sending the budget itself is checked without its old lines.
  EXPECT_EQ(Sell(Body(4001, "O", {{"000001", "000002", "G", 4}})).status, 200);
  SetParam("LOJ", 140, "N");
  EXPECT_EQ(Stock("000001", "000002", "G"), 5);
}

TEST_F(VarejoRoutes, ShopThatSellsWithoutStockRecordsAnyQuantity) {
  SetParam("LOJ", 30, "S");
  auto r = get("/ProdutoVarejoLista?empresa=001&usuario=DEMO&regiao=01&tipo_venda=V&venda=0&barra=7890000000035");
  EXPECT_EQ(SortedValues(r, "tam"), Strings{"G"}) << r.body;  // no stock, still listed
  const double before = Stock("000001", "000001", "M");
  auto sale = Sell(Body(5001, "V", {{"000001", "000001", "M", before + 3}}));
  SetParam("LOJ", 30, "N");
  EXPECT_EQ(sale.status, 200) << sale.body;
  EXPECT_EQ(Stock("000001", "000001", "M"), -3);
  Exec("UPDATE PA_ITEN_001 SET QUANTIDADE = 15 WHERE CODIGO = '000001' AND COR = '000001' AND TAM = 'M'");
}

TEST_F(VarejoRoutes, FailureHalfWayLeavesNothing) {
  // The second line repeats the first one's line number: the sale has by then
  // written its header, its first line and that line's stock exit.
  const double before = Stock("000001", "000002", "M");
  std::string body = Body(6001, "V", {{"000001", "000002", "M", 1}, {"000001", "000002", "M", 1}});
  body = std::string(body).replace(body.find("\"coditven\":2"), 12, "\"coditven\":1");
  auto r = Sell(body);
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(Stock("000001", "000002", "M"), before);
  EXPECT_EQ(Count("VENDA", 6001), "0");
  EXPECT_EQ(Count("ITVENDA", 6001), "0");
  EXPECT_EQ(Count("VENDAOBS", 6001), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO = 'GRAVACAO DA VENDA 6001'"), "0");
}

TEST_F(VarejoRoutes, ConcurrentTillsNeverSellMoreThanTheStock) {
  Exec("UPDATE PA_ITEN_001 SET QUANTIDADE = 3 WHERE CODIGO = '000003' AND COR = '000003' AND TAM = '38'");
  constexpr int kTills = 8;
  std::atomic<int> sold{0};
  std::vector<std::thread> tills;
  std::vector<std::string> answers(kTills);
  for (int t = 0; t < kTills; ++t)
    tills.emplace_back([&, t] {
      auto r = Sell(Body(7000 + t, "V", {{"000003", "000003", "38", 1}}));
      answers[t] = std::to_string(r.status) + " " + ErrorOf(r);
      if (r.status == 200) ++sold;
    });
  for (auto& th : tills) th.join();
  std::string all;
  for (const auto& a : answers) all += a + "\n";
  // Every till that was answered with success took one piece, and no more than there were.
  EXPECT_GE(sold.load(), 1) << all;
  EXPECT_LE(sold.load(), 3) << all;
  EXPECT_EQ(Stock("000003", "000003", "38"), 3 - sold.load()) << all;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VENDA_001 WHERE CODVEN BETWEEN 7000 AND 7099"), std::to_string(sold.load()));

  // Several tills sending the same new number: one sale is recorded.
  std::atomic<int> recorded{0};
  tills.clear();
  for (int t = 0; t < 4; ++t)
    tills.emplace_back([&] {
      if (Sell(Body(7100, "V", {{"000001", "000002", "P", 1}})).status == 200) ++recorded;
    });
  for (auto& th : tills) th.join();
  EXPECT_EQ(recorded.load(), 1);
  EXPECT_EQ(Count("ITVENDA", 7100), "1");
}

}  // namespace
}  // namespace navro::test
