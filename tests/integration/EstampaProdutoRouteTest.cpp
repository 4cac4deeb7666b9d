// The prints of products with their colour sets through all their routes and
// errors, on the real server. Company 001 is only read; writes go to 002.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class EstampaProdutoRoutes : public ServerWithDatabase {
 protected:
  static std::string Count(const std::string& tableAndWhere) { return Scalar("SELECT COUNT(*) FROM " + tableAndWhere); }
  static std::string Sets(const std::string& produto, const std::string& estampa) {
    return Rows("SELECT FUNDO, ORDEM, PARTE, QUADRO, OBS, CAMADA1, CAMADA2 FROM EST_QUADRO_002 WHERE PRODUTO = '" +
                produto + "' AND ESTAMPA = '" + estampa + "' ORDER BY FUNDO, ORDEM");
  }
};

TEST_F(EstampaProdutoRoutes, ListsThePrintsOfAProductWithTheirColourSets) {
  // Layers left blank are not answered; the sets are grouped under their print.
  EXPECT_EQ(get("/EstampaProduto/000002").body,
            R"([{"produto":"000002","estampa":"00001","observacao":"FRENTE","cores":[)"
            R"({"ordem":1,"parte":"001","fundo":"000001","quadro":"Q01","obs":"FUNDO BRANCO","camada1":"000004","camada2":"000003","camada3":"000002"},)"
            R"({"ordem":2,"parte":"001","fundo":"000001","quadro":"Q02","obs":"SEGUNDA TIRAGEM","camada1":"000002"},)"
            R"({"ordem":1,"parte":"001","fundo":"000002","quadro":"Q01","obs":"FUNDO PRETO","camada1":"000001","camada2":"000004"}]},)"
            R"({"produto":"000002","estampa":"00002","observacao":"COSTAS","cores":[)"
            R"({"ordem":1,"parte":"002","fundo":"000001","quadro":"Q05","obs":"MANGA","camada1":"000003"}]}])");
  EXPECT_EQ(get("/EstampaProduto/000001").body,
            R"([{"produto":"000001","estampa":"00002","observacao":"","cores":[]}])");

  const std::string noRow = "Não foi possível buscar estampa: Nenhum registro encontrado.";
  ExpectListCases(
      {
          {"/BuscarEstampaProduto?produto=000002", "estampa", {"00001", "00002"}, ""},
          {"/BuscarEstampaProduto?produto=000002&estampa=00002", "estampa", {"00002"}, ""},
          {"/EstampaProduto/000002?estampa=00001", "estampa", {"00001"}, ""},
          {"/EstampaProduto/000002?pagina=2&offset=1", "estampa", {"00002"}, ""},
          {"/EstampaProduto/000002?empresa=002", "estampa", {"00001", "00002"}, ""},
          {"/EstampaProduto/000002?estampa=00003", "", {}, noRow},
          {"/EstampaProduto/999999", "", {}, noRow},
          {"/BuscarEstampaProduto", "", {}, "Não foi possível buscar estampa: Parâmetro de consulta inválido: produto."},
          {"/BuscarEstampaProduto?produto=%20&estampa=00001", "", {},
           "Não foi possível buscar estampa: Parâmetro de consulta inválido: produto."},
      },
      get);
  // The page counts prints; each keeps all its colour sets.
  auto page = Json(get("/EstampaProduto/000002?pagina=1&offset=1"));
  ASSERT_EQ(page.as_array().size(), 1u);
  EXPECT_EQ(page.at(0).at("cores").as_array().size(), 3u);
}

TEST_F(EstampaProdutoRoutes, LinkingTwiceUpdatesTheNoteAndAddsOnlyNewColourSets) {
  auto first = post("/EstampaProduto?empresa=002",
                    R"([{"codigo":"000003","estampa":"00003","observacao":"BARRA","cores":[)"
                    R"({"ordem":1,"parte":"001","fundo":"000001","quadro":"Q1","obs":"PRIMEIRA","camada1":"000002"},)"
                    R"({"ordem":"2","parte":"001","fundo":"000001","quadro":"Q2","obs":"SEGUNDA","camada1":"000003","camada2":"000004"}]}])");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body, R"([{"resultado":"Estampa associada ao produto com sucesso."}])");
  EXPECT_EQ(Rows("SELECT OBSERVACAO FROM EST_PROD_002 WHERE PRODUTO = '000003' AND ESTAMPA = '00003'"), "BARRA\n");
  EXPECT_EQ(Sets("000003", "00003"), "000001|1|001|Q1|PRIMEIRA|000002|\n000001|2|001|Q2|SEGUNDA|000003|000004\n");
  EXPECT_EQ(Rows("SELECT TELA, DESCRICAO, USUARIO, OPERACAO, EMPRESA FROM LOG WHERE CHAVE = '00003'"),
            "CADASTRO DE ESTAMPA|INCLUSAO DE CADASTRO DE ESTAMPA 00003 PRODUTO 000003|API|Inclusão|_002\n");

  // The stored set (000001, 1) stays as it is; (000002, 1) is new. No note: it becomes empty.
  auto second = post("/EstampaProduto?empresa=002",
                     R"([{"codigo":"000003","estampa":"00003","cores":[)"
                     R"({"ordem":1,"parte":"009","fundo":"000001","quadro":"QX","obs":"MUDADA","camada1":"000009"},)"
                     R"({"ordem":1,"parte":"002","fundo":"000002","quadro":"Q3","obs":"NOVA","camada1":"000001"}]}])");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(Rows("SELECT OBSERVACAO FROM EST_PROD_002 WHERE PRODUTO = '000003' AND ESTAMPA = '00003'"), "\n");
  EXPECT_EQ(Sets("000003", "00003"), "000001|1|001|Q1|PRIMEIRA|000002|\n000001|2|001|Q2|SEGUNDA|000003|000004\n"
                                     "000002|1|002|Q3|NOVA|000001|\n");
  EXPECT_EQ(Rows("SELECT DESCRICAO, OPERACAO FROM LOG WHERE CHAVE = '00003' ORDER BY DESCRICAO"),
            "ALTERACAO NO CADASTRO DE ESTAMPA 00003 PRODUTO 000003|Alteração\n"
            "INCLUSAO DE CADASTRO DE ESTAMPA 00003 PRODUTO 000003|Inclusão\n");

  // A link without colour sets.
  auto bare = post("/EstampaProduto?empresa=002", R"([{"codigo":"000001","estampa":"00001"}])");
  ASSERT_EQ(bare.status, 200) << bare.body;
  EXPECT_EQ(get("/EstampaProduto/000001?empresa=002&estampa=00001").body,
            R"([{"produto":"000001","estampa":"00001","observacao":"","cores":[]}])");
}

TEST_F(EstampaProdutoRoutes, BadLinksAreRefusedAndWriteNothing) {
  // A prototype has the code '': a blank code must not reach it.
  connect()->execute(db::Query("INSERT INTO PRODUTO_002 (CODIGO, PROTOTIPO, DESCRICAO) VALUES ('', 'P0001', 'PROTOTIPO')"));
  const std::string links = Count("EST_PROD_002");
  const std::string sets = Count("EST_QUADRO_002");
  const std::string logs = Count("LOG");
  const std::string set = R"({"ordem":1,"parte":"001","fundo":"000001","quadro":"Q1","obs":"O","camada1":"000002"})";
  struct Case {
    std::string body;
    const char* error;
  } cases[] = {
      {R"([{"estampa":"00001"}])", "codigo inválido."},
      {R"([{"codigo":"","estampa":"00001"}])", "codigo inválido."},
      {R"([{"codigo":"999999","estampa":"00001"}])", "codigo inválido."},
      {R"([{"codigo":"000003"}])", "estampa inválida."},
      {R"([{"codigo":"000003","estampa":"99999"}])", "estampa inválida."},
      {R"([{"codigo":"000003","estampa":"00001","cores":{"ordem":1}}])", "cores inválidas."},
      {R"([{"codigo":"000003","estampa":"00001","cores":[1]}])", "cores inválidas."},
      {R"([{"codigo":"000003","estampa":"00001","cores":[{"parte":"001","fundo":"1","quadro":"Q","obs":"O","camada1":"C"}]}])",
       "ordem inválida."},
      {R"([{"codigo":"000003","estampa":"00001","cores":[)" + set + R"(,{"ordem":2,"parte":"001","fundo":"000001","quadro":"Q1","obs":"O"}]}])",
       "camada1 inválida."},
      {R"([{"codigo":"000003","estampa":"00001","cores":[)" + set + "," + set + "]}]",
       "cores repetidas: fundo 000001 ordem 1."},
      {R"([{"codigo":"000003","estampa":"00001","cores":[{"ordem":"um","parte":"001","fundo":"1","quadro":"Q","obs":"O","camada1":"C"}]}])",
       "Campo em formato inválido: ordem"},
      {R"({"codigo":"000003"})", "O corpo da requisição deve ser um array JSON."},
      {"[[]]", "O primeiro elemento do corpo deve ser um objeto."},
  };
  for (const auto& c : cases) {
    auto r = post("/EstampaProduto?empresa=002", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), std::string("Não foi possível processar estampa: ") + c.error) << c.body;
  }
  EXPECT_EQ(Count("EST_PROD_002"), links);
  EXPECT_EQ(Count("EST_QUADRO_002"), sets);
  EXPECT_EQ(Count("LOG"), logs);
}

TEST_F(EstampaProdutoRoutes, AFailingColourSetLeavesNothingWritten) {
  // The second set passes the checks but its screen does not fit the column.
  auto r = post("/EstampaProduto?empresa=002",
                R"([{"codigo":"000004","estampa":"00002","observacao":"NAO FICA","cores":[)"
                R"({"ordem":1,"parte":"001","fundo":"000001","quadro":"Q1","obs":"O","camada1":"000002"},)"
                R"({"ordem":2,"parte":"001","fundo":"000001","quadro":"QUADRO LONGO DEMAIS PARA A COLUNA","obs":"O","camada1":"000002"}]}])");
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(Count("EST_PROD_002 WHERE PRODUTO = '000004'"), "0");
  EXPECT_EQ(Count("EST_QUADRO_002 WHERE PRODUTO = '000004'"), "0");
  EXPECT_EQ(Count("LOG WHERE DESCRICAO LIKE '%PRODUTO 000004'"), "0");
}

}  // namespace
}  // namespace navro::test
