// The colour resource through all its routes and errors, on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class CorRoutes : public ServerWithDatabase {
 protected:
  static std::vector<std::string> Codes(const HttpResponse& r) {
    std::vector<std::string> codes;
    auto v = Json(r);
    if (v.is_array())
      for (const auto& row : v.as_array()) codes.emplace_back(row.at("cor").as_string());
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

TEST_F(CorRoutes, ListsAndLooksUpByOneOrSeveralCodes) {
  struct Case {
    const char* target;
    std::vector<std::string> codes;
  } cases[] = {
      {"/Cor", {"000001", "000002", "000003", "000004", "AZ", "BZ", "X001"}},
      {"/CorLista", {"000001", "000002", "000003", "000004", "AZ", "BZ", "X001"}},
      {"/Cor/AZ", {"AZ"}},
      {"/Cor/az", {"AZ"}},
      {"/CorLista?cor=az;;bz", {"AZ", "BZ"}},
      {"/Cor?empresa=002&cor=X002", {"X002"}},
      {"/Cor?empresa=_002&cor=X002", {"X002"}},
      {"/Cor/X001?empresa=002", {}},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    if (c.codes.empty()) {
      EXPECT_EQ(r.status, 400) << c.target;
      continue;
    }
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Codes(r), c.codes) << c.target;
  }
  auto one = Json(get("/Cor/000001"));
  EXPECT_EQ(boost::json::serialize(one),
            R"([{"cor":"000001","descricao":"BRANCO","abreviatura":"BCO","pantone":"11-0601","ativo":"S","dt_altera":"15/01/2024","grupo":""}])");
}

TEST_F(CorRoutes, PagesComeFromPaginaAndOffset) {
  EXPECT_EQ(Json(get("/Cor?pagina=2&offset=3")).as_array().size(), 3u);
  EXPECT_EQ(Json(get("/Cor?pagina=3&offset=3")).as_array().size(), 1u);
  EXPECT_EQ(Json(get("/Cor?pagina=abc&offset=xyz")).as_array().size(), 7u);
  auto empty = get("/Cor?pagina=4&offset=3");
  EXPECT_EQ(empty.status, 400);
  // The body is pure ASCII: non-ASCII letters travel as \u escapes.
  EXPECT_EQ(empty.body, R"([{"method-error-400":"N\u00E3o foi poss\u00EDvel buscar cor: Nenhum registro encontrado."}])");
  EXPECT_EQ(empty.header("Content-Type"), "application/json; charset=UTF-8");
}

TEST_F(CorRoutes, CompanyCodesThatAreNotIdentifiersNeverReachSql) {
  auto r = get("/Cor?empresa=001%20UNION%20SELECT");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(ErrorOf(r), "Não foi possível buscar cor: Código de empresa inválido: 001 UNION SELECT");
  EXPECT_NE(server().logText().find(" | Erro: Código de empresa inválido: 001 UNION SELECT\n\n"), std::string::npos);
}

TEST_F(CorRoutes, CreateStoresTheLastElementWithTheNextCodeAndAuditsIt) {
  auto r = post("/Cor", R"([{"descricao":"IGNORADA"},{"descricao":"Verde Água","abreviatura":"VDA","dt_altera":"05/03/2024"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Cor cadastrada com sucesso","codigo":"000005"}])");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM CADCOR_001 WHERE COR = '000005'"), "Verde Água");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CADCOR_001 WHERE DESCRICAO = 'IGNORADA'"), "0");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '000005'"), "INCLUSAO DA COR 000005 - VERDE ÁGUA");
  EXPECT_EQ(Scalar("SELECT TELA FROM LOG WHERE CHAVE = '000005'"), "CADASTRO DE CORES");

  auto second = post("/Cor?empresa=002", R"([{"descricao":"Ocre"}])");
  EXPECT_EQ(second.body, R"([{"resultado":"Cor cadastrada com sucesso","codigo":"000005"}])");
  EXPECT_EQ(Scalar("SELECT EMPRESA FROM LOG WHERE DESCRICAO = 'INCLUSAO DA COR 000005 - OCRE'"), "_002");
}

TEST_F(CorRoutes, BadBodiesAreRefusedAndWriteNothing) {
  const std::string before = Scalar("SELECT COUNT(*) FROM CADCOR_001");
  struct Case {
    const char* body;
    const char* contentType;
    int status;
    const char* error;
  } cases[] = {
      {R"([{"descricao":"  "}])", "application/json", 400, "Não foi possível processar cor: descricao inválida."},
      {R"([{"DESCRICAO":"maiúsculas não valem"}])", "application/json", 400,
       "Não foi possível processar cor: descricao inválida."},
      {R"({"descricao":"objeto"})", "application/json", 400,
       "Não foi possível processar cor: O corpo da requisição deve ser um array JSON."},
      {"[]", "application/json", 400, "Não foi possível processar cor: Nenhum registro informado."},
      {"{", "application/json; charset=UTF-8", 400, "Não foi possível processar cor: JSON inválido no corpo da requisição."},
  };
  for (const auto& c : cases) {
    auto r = Post(port(), "/Cor", c.body, c.contentType, {{"token", kDemoToken}});
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.body;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CADCOR_001"), before);
}

}  // namespace
}  // namespace navro::test
