// Machine time postings of production orders, on the real server.
#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ApontamentoOPRoutes : public ServerWithDatabase {};

TEST_F(ApontamentoOPRoutes, ListsThePostingsOfAnOrder) {
  const std::string prefix = "Não foi possível buscar apontamento: ";
  ExpectListCases(
      {
          {"/ApontamentoOP/000201", "codfun", {"001", "002"}, ""},
          {"/BuscarApontamentoOP?numero=000201&pagina=2&offset=1", "codfun", {"002"}, ""},
          {"/ApontamentoOP/000999", "", {}, prefix + "Nenhum registro encontrado."},
          {"/BuscarApontamentoOP", "", {}, prefix + "Parâmetro de consulta inválido: numero."},
      },
      [](const std::string& t) { return get(t); });
}

TEST_F(ApontamentoOPRoutes, StoresEveryPostingOfTheBody) {
  const std::string posting =
      R"({"numero":"000301","codigo":"000002","data":"05/06/2024","codfun":"003","hr_inicio":"08:00",)"
      R"("hr_fim":"09:00","maquina":"M02","motivo":"01","turno":"1","qtde":5,"qtde_def":0)";
  auto r = post("/ApontamentoOP", "[" + posting + "}," + posting + R"(,"codfun":"004"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Apontamento cadastrado com sucesso."}])");
  EXPECT_EQ(Rows("SELECT CODFUN, MAQUINA FROM OF_TEMPO_001 WHERE NUMERO = '000301' ORDER BY CODFUN"),
            "003|M02\n004|M02\n");
}

TEST_F(ApontamentoOPRoutes, BadPostingsAreRefusedAndWriteNothing) {
  const std::string prefix = "Não foi possível processar apontamento: ";
  const std::string good =
      R"({"numero":"000302","codigo":"000002","data":"05/06/2024","codfun":"003","hr_inicio":"08:00",)"
      R"("hr_fim":"09:00","maquina":"M02","motivo":"01","turno":"1","qtde":5,"qtde_def":0})";
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {R"({"numero":"000302"})", "Não foi possível processar apontamento: "},
      {"[" + good + R"(,{"numero":"000302"}])", prefix + "codigo inválido."},
      {R"([{"codigo":"000002"}])", prefix + "numero inválido."},
      {"[]", prefix + "Nenhum registro informado."},
      {"[" + good.substr(0, good.size() - 1) + R"(,"data":"31/02/2024"}])", prefix + "Campo em formato inválido: data"},
      {"[" + good.substr(0, good.size() - 1) + R"(,"qtde_def":null}])", prefix + "qtde_def inválido."},
  };
  for (const auto& c : cases) {
    auto r = post("/ApontamentoOP", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r).rfind(c.error, 0), 0u) << c.body << " -> " << ErrorOf(r);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OF_TEMPO_001 WHERE NUMERO = '000302'"), "0");
}

}  // namespace
}  // namespace navro::test
