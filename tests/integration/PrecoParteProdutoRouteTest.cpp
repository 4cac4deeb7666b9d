// Piece prices of products: the read grouped by part and the write of new
// rows, on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class PrecoParteProdutoRoutes : public ServerWithDatabase {
 protected:
  static std::string Count(const std::string& codigo) {
    return Scalar("SELECT COUNT(*) FROM TABELA_001 WHERE CODIGO = '" + codigo + "'");
  }
};

TEST_F(PrecoParteProdutoRoutes, PartsSharedByPriceTablesFormOneEntry) {
  const char* expected =
      R"([{"codigo":"000001","numero":"001","partes":[)"
      R"({"parte":"001","setores":[{"setor":"001","cor":"","tam":"","preco":0.5,"observacao":"CORTE"},)"
      R"({"setor":"002","cor":"","tam":"","preco":1.2,"observacao":""},)"
      R"({"setor":"002","cor":"000001","tam":"G","preco":1.5,"observacao":"FACCAO"}]},)"
      R"({"parte":"002","setores":[{"setor":"002","cor":"","tam":"","preco":0.8,"observacao":""}]}]}])";
  for (const char* target : {"/PrecoParteProduto/000001", "/BuscarPrecoParteProduto?codigo=000001"}) {
    auto r = get(target);
    ASSERT_EQ(r.status, 200) << target << " " << r.body;
    EXPECT_EQ(r.body, expected) << target;
  }
}

TEST_F(PrecoParteProdutoRoutes, ReadErrors) {
  const std::string prefix = "Não foi possível buscar preco parte produto: ";
  std::vector<ListCase> cases{
      {"/BuscarPrecoParteProduto", "", {}, prefix + "codigo inválido."},
      {"/BuscarPrecoParteProduto?codigo=%20", "", {}, prefix + "codigo inválido."},
      {"/PrecoParteProduto/000002", "", {}, prefix + "Nenhum registro encontrado."},
  };
  ExpectListCases(cases, get);
}

TEST_F(PrecoParteProdutoRoutes, WriteStoresEveryRowAndRefusesDuplicatesWhole) {
  const std::string body = R"([{"codigo":"000002","numero":"003","partes":[
      {"parte":"001","setores":[{"setor":"001","preco":0.7,"observacao":"CORTE"},{"setor":"002","cor":"000001","tam":"M","preco":"1.25"}]},
      {"setores":[{"setor":"004","preco":2}]},
      {"parte":"002","setores":[]}]}])";
  auto r = post("/PrecoParteProduto", body);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Preco Parte Produto cadastrado com sucesso."}])");
  EXPECT_EQ(Rows("SELECT NUMERO, PARTE, SETOR, COR, TAM, CAST(PRECO * 100 AS INTEGER), OBSERVACAO FROM TABELA_001 WHERE CODIGO = '000002' "
                 "ORDER BY PARTE, SETOR"),
            "003|001|001|||70|CORTE\n003|001|002|000001|M|125|\n003|001|004|||200|\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '000002'"), "0");  // no audit row

  // A second table of the same product and a row already stored: nothing of it stays.
  auto dup = post("/PrecoParteProduto", R"([{"codigo":"000002","numero":"004","partes":[
      {"parte":"001","setores":[{"setor":"001","preco":1}]}]},{"ignorado":true}])");
  ASSERT_EQ(dup.status, 200) << dup.body;
  auto again = post("/PrecoParteProduto", R"([{"codigo":"000002","numero":"005","partes":[
      {"parte":"001","setores":[{"setor":"001","preco":1},{"setor":"001","preco":2}]}]}])");
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(ErrorOf(again).rfind("Não foi possível processar preco parte produto: ", 0), 0u) << again.body;
  EXPECT_EQ(Count("000002"), "4");

  auto read = get("/PrecoParteProduto/000002");
  ASSERT_EQ(read.status, 200) << read.body;
  EXPECT_EQ(SortedValues(read, "numero"), Strings{"003"});
}

TEST_F(PrecoParteProdutoRoutes, MalformedBodiesAreRefusedAndWriteNothing) {
  const std::string prefix = "Não foi possível processar preco parte produto: ";
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"([{"numero":"001","partes":[]}])", "codigo inválido."},
      {R"([{"codigo":"000003","partes":[]}])", "numero inválido."},
      {R"([{"codigo":"000003","numero":"001"}])", "partes inválidas: informe um array \"partes\"."},
      {R"([{"codigo":"000003","numero":"001","partes":{}}])", "partes inválidas: informe um array \"partes\"."},
      {R"([{"codigo":"000003","numero":"001","partes":[{"parte":"001"}]}])",
       "setores inválidos: cada parte deve trazer um array \"setores\"."},
      {R"([{"codigo":"000003","numero":"001","partes":["001"]}])",
       "setores inválidos: cada parte deve trazer um array \"setores\"."},
      {R"([{"codigo":"000003","numero":"001","partes":[{"parte":"001","setores":[1]}]}])",
       "setores inválidos: cada setor deve ser um objeto."},
      {R"([{"codigo":"","numero":"001","partes":[{"parte":"001","setores":[{"setor":"001","preco":1}]}]}])",
       "codigo inválido."},
      {R"([{"codigo":"000003","numero":null,"partes":[{"parte":"001","setores":[{"setor":"001","preco":1}]}]}])",
       "numero inválido."},
      {R"([{"codigo":"000003","numero":"001","partes":[{"setores":[{"setor":"001","preco":1}]}]}])", "parte inválida."},
      {R"([{"codigo":"000003","numero":"001","partes":[{"parte":"001","setores":[{"setor":"001","preco":1},{"preco":1}]}]}])",
       "setor inválido."},
      {R"([{"codigo":"000003","numero":"001","partes":[{"parte":"001","setores":[{"setor":"001"}]}]}])", "preco inválido."},
      {R"([1])", "O primeiro elemento do corpo deve ser um objeto."},
      {R"([])", "Nenhum registro informado."},
      {R"({"codigo":"000003"})", "O corpo da requisição deve ser um array JSON."},
  };
  for (const auto& c : cases) {
    auto r = post("/PrecoParteProduto", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  EXPECT_EQ(Count("000003"), "0");
}

}  // namespace
}  // namespace navro::test
