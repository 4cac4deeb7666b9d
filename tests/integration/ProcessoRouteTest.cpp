// The operation sequence of products: writing, replacing and deleting steps,
// on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ProcessoRoutes : public ServerWithDatabase {
 protected:
  static HttpResponse Delete(const std::string& target) {
    return Send(port(), HttpRequest{"DELETE", target, {{"token", kDemoToken}}, ""});
  }
  static std::string Steps(const std::string& produto) {
    return Rows("SELECT ORDEM, OPERACAO, GRUPO, CAST(PERC AS INTEGER) FROM PCPSEQPROC_001 WHERE PRODUTO = '" + produto +
                "' ORDER BY ORDEM");
  }
};

TEST_F(ProcessoRoutes, SameProductAndOrdemIsCreatedThenReplaced) {
  auto first = post("/Processo", R"([{"produto":"000002","ordem":1,"operacao":"0001","perc":50,"maquina":"M002"},
                                     {"produto":"IGNORADO"}])");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body, R"([{"resultado":"Processo cadastrado com sucesso.","produto":"000002"}])");
  EXPECT_EQ(Steps("000002"), "1|0001|M002|50\n");
  EXPECT_NE(Scalar("SELECT DATA FROM PCPSEQPROC_001 WHERE PRODUTO = '000002'"), "");

  auto second = post("/Processo", R"([{"produto":"000002","ordem":"1","operacao":"0002","perc":20,"grupo":"M003"}])");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(second.body, R"([{"resultado":"Processo alterado com sucesso.","produto":"000002"}])");
  EXPECT_EQ(Steps("000002"), "1|0002|M003|20\n");
  // Both audited as inclusions, with their own texts.
  EXPECT_EQ(Rows("SELECT DESCRICAO, TELA, USUARIO FROM LOG WHERE CHAVE = '000002' ORDER BY DESCRICAO"),
            "ALTERACAO PROCESSOS CODIGO: 000002 ORDEM: 1|TEMPOS|API\n"
            "INCLUSAO PROCESSOS CODIGO: 000002 ORDEM: 1|TEMPOS|API\n");
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT OPERACAO) FROM LOG WHERE CHAVE = '000002'"), "1");
  EXPECT_NE(server().logText().find("Processo produto 000002 inserido com sucesso."), std::string::npos);
}

TEST_F(ProcessoRoutes, StepsAreCheckedBeforeAnythingIsWritten) {
  const std::string prefix = "Não foi possível processar processo: ";
  struct Case {
    const char* body;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {R"([{"produto":"000003","ordem":1,"operacao":"0001","perc":19.99}])", "perc inferior a 20"},
      {R"([{"produto":"000003","ordem":1,"operacao":"0001"}])", "perc inferior a 20"},
      {R"([{"produto":"000003","ordem":1,"operacao":"0001","perc":20}])", nullptr},
      {R"([{"produto":" ","ordem":2,"operacao":"0001","perc":30}])", "produto inválido"},
      {R"([{"produto":"000003","ordem":2,"perc":30}])", "operacao inválida"},
      {R"([{"produto":"000003","operacao":"0001","perc":30}])", "ordem inválida."},
      {R"([{"produto":"000003","ordem":1.5,"operacao":"0001","perc":30}])", "ordem inválida."},
      {R"([{"produto":"000003","ordem":"abc","operacao":"0001","perc":30}])", "ordem inválida."},
      {R"([{"produto":"000003","ordem":2,"operacao":"9999","perc":30}])", "operacao inválida."},
      {R"([{"produto":"000003","ordem":2,"operacao":"0001","perc":30,"data":"31/02/2024"}])",
       "Campo em formato inválido: data"},
      {R"([7])", "O primeiro elemento do corpo deve ser um objeto."},
      {R"([])", "Nenhum registro informado."},
      {R"({"produto":"000003"})", "O corpo da requisição deve ser um array JSON."},
  };
  for (const auto& c : cases) {
    auto r = post("/Processo", c.body);
    if (!c.error) {
      EXPECT_EQ(r.status, 200) << c.body << " " << r.body;
      continue;
    }
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  EXPECT_EQ(Steps("000003"), "1|0001||20\n");
}

TEST_F(ProcessoRoutes, DeleteRemovesOneStepOrAllOfTheProduct) {
  for (const char* body : {R"([{"produto":"000004","ordem":1,"operacao":"0001","perc":100}])",
                           R"([{"produto":"000004","ordem":2,"operacao":"0002","perc":100}])",
                           R"([{"produto":"000004","ordem":3,"operacao":"0003","perc":100}])"})
    ASSERT_EQ(post("/Processo", body).status, 200) << body;

  auto one = Delete("/Processo/000004?ordem=2");
  ASSERT_EQ(one.status, 200) << one.body;
  EXPECT_EQ(Json(one), boost::json::parse(R"([{"resultado":"Processo excluído com sucesso.","produto":"000004"}])"));
  EXPECT_EQ(Steps("000004"), "1|0001||100\n3|0003||100\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO = 'EXCLUSAO PROCESSOS CODIGO: 000004 ORDEM: 2'"), "1");

  auto all = Delete("/Processo?produto=000004");
  ASSERT_EQ(all.status, 200) << all.body;
  EXPECT_EQ(Steps("000004"), "");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO = 'EXCLUSAO PROCESSOS CODIGO: 000004 ORDEM: '"), "1");
  EXPECT_NE(server().logText().find("Processo produto 000004 excluído com sucesso."), std::string::npos);

  const std::string prefix = "Não foi possível excluir processo: ";
  struct Case {
    const char* target;
    const char* error;
  } cases[] = {
      {"/Processo/000004", "produto / ordem inválidos."},
      {"/Processo/000001?ordem=9", "produto / ordem inválidos."},
      {"/Processo/000001?ordem=1.5", "ordem inválida."},
      {"/Processo/000001?ordem=1%20OR%201=1", "ordem inválida."},
      {"/Processo", "produto inválido."},
      {"/Processo?produto=%20", "produto inválido."},
  };
  for (const auto& c : cases) {
    auto r = Delete(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.target;
  }
  EXPECT_EQ(Steps("000001"), "1|0001|M002|100\n2|0002|M002|100\n");
}

}  // namespace
}  // namespace navro::test
