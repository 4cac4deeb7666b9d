// Technical sheets of products through their routes, on the real server.
// In the suite's database order 000001 makes product 000001 and its copy of
// the sheet holds line 5. A prototype P0001 is added to the products. A
// second suite runs on the demo data, whose orders of product 000001 hold no
// copies.
#include <set>
#include <thread>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class FichaTecnicaRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      conn.execute(db::Query("UPDATE OF1_001 SET CODIGO = '000001' WHERE NUMERO = '000001'"));
      conn.execute(db::Query("INSERT INTO PRODUTO_001 (CODIGO, PROTOTIPO, DESCRICAO) VALUES ('', 'P0001', 'PROTOTIPO')"));
    });
  }

 protected:
  static std::string SheetRows() {
    return Scalar("SELECT COUNT(*) FROM PCPFT2_001") + "/" + Scalar("SELECT COUNT(*) FROM PCPFT3_001") + "/" +
           Scalar("SELECT COUNT(*) FROM LOG");
  }
  static std::string Colours(const std::string& codigo, const std::string& insumo) {
    return Rows("SELECT ID, COR, COR_I FROM PCPFT3_001 WHERE CODIGO = '" + codigo + "' AND INSUMO = '" + insumo +
                "' ORDER BY ID, COR");
  }
};

TEST_F(FichaTecnicaRoutes, ReadsLinesWithTheirColours) {
  const char* mt0001 =
      R"({"parte":"001","insumo":"MT0001","id":1,"consumo":0.35,"aplicacao":"","faixa":"01","preco":38.5,)"
      R"("tipo":"M","setor":"001","cor":[{"cor":"000001","cor_i":"000001"},{"cor":"000002","cor_i":"000002"}]})";
  const char* p000004 =
      R"({"parte":"002","insumo":"000004","id":2,"consumo":1,"aplicacao":"001","faixa":"","preco":0,)"
      R"("tipo":"P","setor":"002","cor":[{"cor":"000001","cor_i":"*****"},{"cor":"000002","cor_i":"000002"}]})";
  struct Case {
    const char* target;
    std::string body;
  } cases[] = {
      {"/BuscarFichaTecnicaProduto?codigo=000001&insumo=MT0001",
       std::string(R"([{"codigo":"000001","insumos":[)") + mt0001 + "]}]"},
      {"/FichaTecnicaProduto/000001?parte=002", std::string(R"([{"codigo":"000001","insumos":[)") + p000004 + "]}]"},
      {"/FichaTecnicaProduto/000001?parte=001&insumo=MT0001",
       std::string(R"([{"codigo":"000001","insumos":[)") + mt0001 + "]}]"},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    ASSERT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(r.body, c.body) << c.target;
  }
  const std::string prefix = "Não foi possível buscar ficha técnica: ";
  ExpectListCases({{"/BuscarFichaTecnicaProduto", "", {}, prefix + "Parâmetro de consulta inválido: codigo."},
                   {"/FichaTecnicaProduto/000002", "", {}, prefix + "Nenhum registro encontrado."},
                   {"/FichaTecnicaProduto/000001?insumo=MT0002", "", {}, prefix + "Nenhum registro encontrado."}},
                  get);
}

TEST_F(FichaTecnicaRoutes, NewLinesAreNumberedAboveTheOrdersCopiesAndGetEveryProductColour) {
  // Stored lines 1 and 2, order 000001's copy holds 5: new lines take 6 and 7.
  auto r = post("/FichaTecnicaProduto",
                R"([{"codigo":"000001","insumo":"MT0003","tipo":"M","parte":"003","consumo":2,
                     "cor":[{"cor":"000001","cor_i":"000001"}]},
                    {"codigo":"000001","insumo":"MT0004","tipo":"M","consumo":0.25,"cor":null}])");
  ASSERT_EQ(r.status, 200) << r.body;
  auto v = Json(r).as_array();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].at("resultado"), "Ficha técnica cadastrada com sucesso.");
  const auto& insumos = v[0].at("insumos").as_array();
  ASSERT_EQ(insumos.size(), 2u);
  EXPECT_EQ(insumos[0].at("insumo"), "MT0003");
  EXPECT_EQ(insumos[0].at("id"), 6);
  EXPECT_EQ(insumos[1].at("id"), 7);
  EXPECT_FALSE(insumos[0].as_object().contains("cor"));
  EXPECT_FALSE(insumos[0].as_object().contains("existe"));

  EXPECT_EQ(Colours("000001", "MT0003"), "6|000001|000001\n6|000002|*****\n");
  EXPECT_EQ(Colours("000001", "MT0004"), "7|000001|*****\n7|000002|*****\n");
  EXPECT_EQ(Rows("SELECT TELA, DESCRICAO, OPERACAO FROM LOG WHERE CHAVE = '000001' AND TELA = 'CADASTRO DE CONSUMOS'"),
            "CADASTRO DE CONSUMOS|ALTERACAO DE CONSUMOS NO PRODUTO 000001|" +
                Scalar("SELECT OPERACAO FROM LOG WHERE TELA = 'CADASTRO DE CONSUMOS'") + "\n");

  // A prototype has a sheet of its own; it has no colours to complete.
  auto prototipo = post("/FichaTecnicaProduto", R"([{"codigo":"P0001","insumo":"MT0002","tipo":"M","consumo":1}])");
  ASSERT_EQ(prototipo.status, 200) << prototipo.body;
  EXPECT_EQ(Rows("SELECT ID, INSUMO FROM PCPFT2_001 WHERE CODIGO = 'P0001'"), "1|MT0002\n");
}

TEST_F(FichaTecnicaRoutes, AStoredLineIsChangedByItsId) {
  auto novo = post("/FichaTecnicaProduto",
                   R"([{"codigo":"000004","insumo":"MT0004","tipo":"M","consumo":1,"faixa":"01","setor":"002"}])");
  ASSERT_EQ(novo.status, 200) << novo.body;
  const auto id = Json(novo).as_array()[0].at("insumos").as_array()[0].at("id").as_int64();
  EXPECT_EQ(Colours("000004", "MT0004"), std::to_string(id) + "|000002|*****\n");

  auto change = post("/FichaTecnicaProduto", R"([{"codigo":"000004","insumo":"MT0004","tipo":"M","consumo":1.5,"id":")" +
                                                 std::to_string(id) + R"(","cor":[{"cor":"000002","cor_i":"000002"}]}])");
  ASSERT_EQ(change.status, 200) << change.body;
  // Columns the body leaves null keep their values.
  EXPECT_EQ(Rows("SELECT ID, CAST(CONSUMO * 10 AS INTEGER), FAIXA, SETOR FROM PCPFT2_001 WHERE CODIGO = '000004'"),
            std::to_string(id) + "|15|01|002\n");
  EXPECT_EQ(Colours("000004", "MT0004"), std::to_string(id) + "|000002|000002\n");
}

TEST_F(FichaTecnicaRoutes, AnyFailedCheckWritesNothing) {
  const std::string before = SheetRows();
  const std::string prefix = "Não foi possível processar ficha técnica: ";
  const std::string line = R"("codigo":"000001","insumo":"MT0001","tipo":"M")";
  struct Case {
    std::string body;
    const char* error;
  } cases[] = {
      {R"([{"codigo":"000001","insumo":"MT0001","tipo":"X"}])", "Tipo inválido."},
      {R"([{"codigo":"999999","insumo":"MT0001","tipo":"M"}])", "Codigo / Produto inválido."},
      {R"([{"codigo":"","insumo":"MT0001","tipo":"M"}])", "Codigo / Produto inválido."},
      {R"([{"codigo":"000001","insumo":"MT9999","tipo":"M"}])", "Insumo inválido."},
      {R"([{"codigo":"000001","insumo":"MT0001","tipo":"P"}])", "Insumo inválido."},
      {R"([{"codigo":"000001","insumo":"","tipo":"P"}])", "Insumo inválido."},
      {"[{" + line + R"(,"setor":"999"}])", "Setor inválido."},
      {"[{" + line + R"(,"aplicacao":"999"}])", "Aplicacao inválida."},
      {"[{" + line + R"(,"parte":"999"}])", "Parte inválida."},
      {"[{" + line + R"(,"faixa":"99"}])", "Faixa inválida."},
      {"[{" + line + R"(,"id":99}])", "id inválido: 99"},
      {"[{" + line + R"(,"id":"abc"}])", "id inválido: abc"},
      {"[{" + line + R"(,"id":1.5}])", "id inválido: 1.5"},
      {"[{" + line + R"(,"cor":[{"cor":"000003","cor_i":"000003"}]}])", "cor 000003 não encontrada no produto 000001"},
      {"[{" + line + R"(,"cor":[{"cor":"000001","cor_i":"000004"}]}])", "cor 000004 não cadastrada no insumo MT0001"},
      // The first line is fine, the second fails: neither is written.
      {"[{" + line + R"(},{)" + line + R"(,"id":42}])", "id inválido: 42"},
      {"[{" + line + R"(},{"codigo":"000003","insumo":"MT0002","tipo":"M"}])",
       "Todas as linhas da ficha técnica devem ser do mesmo produto."},
      {"[{" + line + R"(,"cor":[{"cor":"000001"}]}])",
       "Cada cor da ficha técnica deve ser um objeto com \"cor\" e \"cor_i\"."},
      {"[{" + line + R"(,"cor":"000001"}])", "Cada cor da ficha técnica deve ser um objeto com \"cor\" e \"cor_i\"."},
      {"[{" + line + R"(,"cor":["000001"]}])", "Cada cor da ficha técnica deve ser um objeto com \"cor\" e \"cor_i\"."},
      {"[{" + line + R"(},"x"])", "Cada linha da ficha técnica deve ser um objeto."},
      {R"([[1]])", "Cada linha da ficha técnica deve ser um objeto."},
      {"[]", "Nenhum registro informado."},
      {"{" + line + "}", "O corpo da requisição deve ser um array JSON."},
  };
  for (const auto& c : cases) {
    auto r = post("/FichaTecnicaProduto", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  EXPECT_EQ(SheetRows(), before);
}

TEST_F(FichaTecnicaRoutes, ConcurrentWritesOfOneSheetNeverShareANumber) {
  constexpr int kWriters = 4;
  std::vector<HttpResponse> answers(kWriters);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i)
    writers.emplace_back([&answers, i] {
      answers[i] = post("/FichaTecnicaProduto", R"([{"codigo":"000003","insumo":"MT0002","tipo":"M","consumo":1}])");
    });
  for (auto& t : writers) t.join();
  std::set<std::int64_t> ids;
  int stored = 0;
  for (const auto& a : answers) {
    if (a.status != 200) {
      // Refused whole by the database; nothing of it stays.
      EXPECT_EQ(a.status, 400) << a.body;
      continue;
    }
    ++stored;
    ids.insert(Json(a).as_array()[0].at("insumos").as_array()[0].at("id").as_int64());
  }
  EXPECT_GE(stored, 1);
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(stored));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCPFT2_001 WHERE CODIGO = '000003'"), std::to_string(stored));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCPFT3_001 WHERE CODIGO = '000003'"), std::to_string(stored));
  if (engine() == Engine::Postgres) {
    EXPECT_EQ(stored, kWriters) << "writers wait for the sheet, then number after it";
  }
}

}  // namespace
}  // namespace navro::test

namespace navro::test {
namespace {

// The demo orders of product 000001 (000101, 000102) hold no copy of its
// sheet: new lines number after the sheet alone.
class FichaTecnicaOrdersWithoutProduct : public ServerWithDatabase {};

TEST_F(FichaTecnicaOrdersWithoutProduct, NewLinesNumberAfterTheSheet) {
  auto r = post("/FichaTecnicaProduto", R"([{"codigo":"000001","insumo":"MT0003","tipo":"M","consumo":1}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r).as_array()[0].at("insumos").as_array()[0].at("id"), 3);
}

}  // namespace
}  // namespace navro::test
