// Products and prototypes through their routes: lists with grids, creates
// and changes with generated codes, stock grids and audit rows, bar codes.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class ProdutoRoutes : public ServerWithDatabase {
 protected:
  // A product body of company 001 that passes every creation check.
  static bj::object NewProduct() {
    return bj::object{{"descricao", "CAMISA TESTE"}, {"grupo", "001"},   {"colecao", "03"},    {"faixa", "01"},
                      {"familia", "001"},           {"etiqueta", "001"}, {"marca", "001"},     {"linha", "00001"},
                      {"status", "ATIVO"},          {"unidade", "PC"},   {"ativo", "S"},       {"estoque", "S"},
                      {"custo", 12.5}};
  }
  static std::string Body(const bj::object& o) { return bj::serialize(bj::array{o}); }
  static HttpResponse patch(const std::string& target, const std::string& body) {
    HttpRequest req;
    req.method = "PATCH";
    req.target = target;
    req.headers = {{"token", kDemoToken}, {"Content-Type", "application/json"}};
    req.body = body;
    return Send(port(), req);
  }
  static std::string Key(const HttpResponse& r, const char* key) {
    bj::value v = Json(r);
    if (!v.is_array() || v.as_array().empty() || !v.as_array()[0].as_object().contains(key)) return r.body;
    return std::string(v.as_array()[0].at(key).as_string());
  }
};

TEST_F(ProdutoRoutes, ListsFilterByCodeDateAndCollections) {
  ExpectListCases(
      {
          {"/Produto?codigo=000001", "codigo", {"000001"}, ""},
          {"/Produto/000002", "codigo", {"000002"}, ""},
          {"/ProdutoLista?data=01/01/2024&colecao=01;;02", "codigo", {"000001", "000002", "000003"}, ""},
          {"/Produto?data=01/02/2024&colecao=02", "codigo", {"000003"}, ""},
          {"/Produto", "", {}, "Não foi possível buscar produto: Parâmetro de consulta inválido: Obrigatório informar data ou codigo."},
          {"/ProdutoLista?colecao=01", "", {}, "Não foi possível buscar produto: Parâmetro de consulta inválido: Obrigatório informar data ou codigo."},
          {"/Produto?data=31/02/2024", "", {}, "Não foi possível buscar produto: data inválida."},
          {"/Produto/999999", "", {}, "Não foi possível buscar produto: Nenhum registro encontrado."},
          {"/Produto?codigo=1%27%20OR%20%271%27=%271", "", {}, "Não foi possível buscar produto: Nenhum registro encontrado."},
      },
      [](const std::string& t) { return get(t); });
  bj::object one = Json(get("/Produto?codigo=000001")).as_array()[0].as_object();
  EXPECT_EQ(one.at("titulo_ecommerce"), "Camiseta Básica");
  EXPECT_EQ(one.at("status"), "ATIVO");
  EXPECT_FALSE(one.contains("cor"));  // only the grid lists carry the grids
}

TEST_F(ProdutoRoutes, GridsListEachColourWithItsStateAndTheSizes) {
  bj::object p = Json(get("/Produto/000002")).as_array()[0].as_object();
  // Colour 000001 is active in one warehouse and not in another; 000002 has no state.
  EXPECT_EQ(bj::serialize(p.at("cor")), R"(["000001","000001","000002"])");
  EXPECT_EQ(bj::serialize(p.at("cor_ativa")), R"(["N","S","N"])");
  EXPECT_EQ(bj::serialize(p.at("tam")), R"(["M","P"])");
  bj::object none = Json(get("/ProdutoLista?codigo=000002&empresa=002")).as_array()[0].as_object();
  EXPECT_EQ(none.at("cor").as_array().size(), 3u);
}

TEST_F(ProdutoRoutes, CreateNumbersPlainlyNeverChecksColoursAndWritesGridAndAudit) {
  bj::object body = NewProduct();
  body["cor"] = bj::array{"QQ", "000002"};  // QQ is no colour: a creation does not look colours up
  auto r = post("/Produto", Body(body));
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string codigo = Key(r, "produto");
  EXPECT_EQ(r.body, R"([{"result":"Produto cadastrado com sucesso.","produto":")" + codigo + R"("}])");
  EXPECT_EQ(codigo.size(), 6u);
  EXPECT_EQ(Rows("SELECT COR, TAM, ORDEM, DEPOSITO, LOTE, ATIVO, TIPO FROM PA_ITEN_001 WHERE CODIGO = '" + codigo +
                 "' ORDER BY ORDEM, TAM"),
            "QQ|G|0|001|000000|S|1\nQQ|GG|0|001|000000|S|1\nQQ|M|0|001|000000|S|1\nQQ|P|0|001|000000|S|1\n"
            "000002|G|1|001|000000|S|1\n000002|GG|1|001|000000|S|1\n000002|M|1|001|000000|S|1\n"
            "000002|P|1|001|000000|S|1\n");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'PRODUTO' AND CHAVE = '" + codigo + "'"),
            "INCLUSAO PRODUTO(PRODUTOORDEM) COD.: " + codigo +
                " STATUS: ATIVO ATIVO: S CONT. ESTOQUE: S CUSTO: 12,5 GRUPO: 001 FAIXA TAM: 01");
  EXPECT_NE(Scalar("SELECT DATA_CAD FROM PRODUTO_001 WHERE CODIGO = '" + codigo + "'"), "");
}

TEST_F(ProdutoRoutes, MaskedCodesSkipReservedAndPrototypeNumbersAndStayDistinctUnderConcurrency) {
  // Company 002: mask GM, three digits; 001001000 is reserved in CODIGOSVALOR.
  bj::object body = NewProduct();
  body["cor"] = bj::array{"000001"};
  auto first = post("/Produto?empresa=002", Body(body));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(Key(first, "produto"), "001001001");
  // Switched-off label and line are cleared.
  EXPECT_EQ(Rows("SELECT ETIQUETA, LINHA FROM PRODUTO_002 WHERE CODIGO = '001001001'"), "|\n");

  auto conn = connect();
  conn->execute(db::Query("INSERT INTO PRODUTO_002 (CODIGO, PROTOTIPO, DESCRICAO) VALUES ('', '001001002', 'P')"));
  EXPECT_EQ(Key(post("/Produto?empresa=002", Body(body)), "produto"), "001001003");

  ExpectDistinctCreatedCodes(4, 3, [&] { return post("/Produto?empresa=002", Body(body)); }, "produto");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PRODUTO_002 WHERE CODIGO LIKE '001001%'"), "14");
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT CODIGO) FROM PRODUTO_002 WHERE CODIGO LIKE '001001%'"), "14");
}

TEST_F(ProdutoRoutes, PrototypesGetNumbersAndColourZeroOnly) {
  bj::object body = NewProduct();
  body["status"] = "EM DESENVOLVIMENTO";
  body["cor"] = bj::array{"000001", "000002"};  // ignored
  auto r = post("/Prototipo", Body(body));
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string numero = Key(r, "prototipo");
  EXPECT_EQ(Key(r, "result"), "Protótipo cadastrado com sucesso.");
  EXPECT_EQ(Scalar("SELECT CODIGO FROM PRODUTO_001 WHERE PROTOTIPO = '" + numero + "'"), "");
  EXPECT_EQ(Rows("SELECT DISTINCT COR FROM PA_ITEN_001 WHERE CODIGO = '" + numero + "'"), "0\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PA_ITEN_001 WHERE CODIGO = '" + numero + "'"), "4");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'PROTOTIPO' AND CHAVE = '" + numero + "'"),
            "INCLUSAO CODIGO " + numero + " STATUS EM DESENVOLVIMENTO");

  // Company 002 looks colour "0" up (colour mode 2), and there is none.
  auto refused = post("/Prototipo?empresa=002", Body(body));
  EXPECT_EQ(ErrorOf(refused), "Não foi possível processar protótipo: Cor inválida.");

  auto changed = post("/Prototipo", R"([{"prototipo":"0001","descricao":"VESTIDO CURTO","estilista":null}])");
  EXPECT_EQ(Key(changed, "result"), "Protótipo alterado com sucesso.");
  EXPECT_EQ(Key(changed, "prototipo"), "0001");
  EXPECT_EQ(Rows("SELECT DESCRICAO, ESTILISTA FROM PRODUTO_001 WHERE PROTOTIPO = '0001'"), "VESTIDO CURTO|ANA\n");
}

TEST_F(ProdutoRoutes, ChangeSetsOnlyGivenColumnsChecksColoursAndCutsTheAudit) {
  auto conn = connect();
  const std::string longo(60, 'S');
  conn->execute(db::Query("INSERT INTO SITPROD_001 (CODIGO, DESCRICAO) VALUES ('099', '" + longo + "')"));
  conn->execute(db::Query("UPDATE PRODUTO_001 SET ESTILISTA = 'JOAO' WHERE CODIGO = '000003'"));

  auto r = post("/Produto", R"([{"codigo":"000003","descricao":"CALCA NOVA","preco":139.9,"dt_entrega":"10/07/2024",)"
                            R"("estilista":null,"status":")" + longo + R"(","cor":["000003"],"data_cad":"01/01/2020"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"result":"Produto alterado com sucesso.","produto":"000003"}])");
  EXPECT_EQ(Rows("SELECT DESCRICAO, PRECO, ESTILISTA, DATA_CAD FROM PRODUTO_001 WHERE CODIGO = '000003'"),
            "CALCA NOVA|139,9|JOAO|\n");
  // The grid gains the missing sizes of the range in the default warehouse.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PA_ITEN_001 WHERE CODIGO = '000003' AND COR = '000003' AND DEPOSITO = '001'"),
            "6");
  const std::string log = Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'PRODUTO' AND CHAVE = '000003'");
  EXPECT_EQ(log.size(), 150u);
  EXPECT_EQ(log.rfind("ALTERACAO PRODUTO(PRODUTOORDEM) COD.: 000003 STATUS: SSS", 0), 0u);

  for (const char* body : {R"([{"codigo":"000003","cor":["ZZ"]}])", R"([{"codigo":"000003"}])"})
    EXPECT_EQ(ErrorOf(post("/Produto", body)), "Não foi possível processar produto: Cor inválida.") << body;
  EXPECT_EQ(ErrorOf(post("/Produto", R"([{"codigo":"000003","status":"NENHUM","cor":["000003"]}])")),
            "Não foi possível processar produto: Status inválido.");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM PRODUTO_001 WHERE CODIGO = '000003'"), "CALCA NOVA");
}

TEST_F(ProdutoRoutes, RefusedOrFailingCreatesLeaveNothing) {
  const std::string rowsBefore = Rows("SELECT COUNT(*) FROM PRODUTO_001 UNION ALL SELECT COUNT(*) FROM PA_ITEN_001 "
                                      "UNION ALL SELECT COUNT(*) FROM LOG");
  auto with = [](const char* key, bj::value value) {
    bj::object o = NewProduct();
    o[key] = std::move(value);
    return Body(o);
  };
  struct Case {
    std::string body;
    const char* error;
  } cases[] = {
      {R"({"descricao":"objeto"})", "O corpo da requisição deve ser um array JSON."},
      {"[]", "Nenhum registro informado."},
      {with("grupo", "999"), "Grupo iválido."},
      {with("colecao", "99"), "Coleção inválida."},
      {with("faixa", nullptr), "Faixa inválida."},
      {with("familia", "999"), "Família inválida."},
      {with("etiqueta", "999"), "Etiqueta inválida."},
      {with("marca", "999"), "Marca inválida."},
      {with("linha", "999"), "Linha inválida."},
      {with("status", "001"), "Status inválido."},
      {with("unidade", "XX"), "Unidade inválida."},
      {with("prototipo", "9999"), "prototipo inválido."},
      {with("dt_entrega", "31/02/2024"), "Campo em formato inválido: dt_entrega"},
      // Passes every check; the stock row's colour is too long, after the product row was written.
      {with("cor", bj::array{"000001", "COR-LONGA-DEMAIS"}), nullptr},
  };
  for (const auto& c : cases) {
    auto r = post("/Produto", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    if (c.error) {
      EXPECT_EQ(ErrorOf(r), std::string("Não foi possível processar produto: ") + c.error) << c.body;
    }
  }
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRODUTO_001 UNION ALL SELECT COUNT(*) FROM PA_ITEN_001 "
                 "UNION ALL SELECT COUNT(*) FROM LOG"),
            rowsBefore);
}

TEST_F(ProdutoRoutes, BarCodesGoToEveryWarehouseOfTheColourAndSize) {
  auto r = patch("/Produto/Barra", R"([{"codigo":"000003","cor":"000003","tam":"40","barra":"7899999999999","barracli":"CLI40"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Barra cadastrada com sucesso."}])");
  EXPECT_EQ(Rows("SELECT DEPOSITO, BARRA, BARRACLI, BARRA28 FROM PA_ITEN_001 WHERE CODIGO = '000003' AND TAM = '40' "
                 "ORDER BY DEPOSITO"),
            "001|7899999999999|CLI40|\n002|7899999999999|CLI40|\n");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'BARRAS PRODUTO'"),
            "ALTERACAO DE CODIGO DE BARRAS PRODUTO 000003 COR 000003 TAM 40 BARRA 7899999999999 BARRRACLI CLI40");

  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"cor":"000003","tam":"40","barra":"1"}])", "codigo inválido."},
      {R"([{"codigo":"000003","cor":" ","tam":"40","barra":"1"}])", "cor inválida."},
      {R"([{"codigo":"000003","cor":"000003","barra":"1"}])", "tam inválido."},
      {R"([{"codigo":"000003","cor":"000003","tam":"99","barra":"1"}])", "codigo/cor/tam inválidos."},
      {R"([{"codigo":"000003","cor":"000003","tam":"40"}])", "Nenhum código de barras informado."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(patch("/Produto/Barra", c.body)), std::string("Não foi possível processar barra produto: ") + c.error)
        << c.body;
}

}  // namespace
}  // namespace navro::test
