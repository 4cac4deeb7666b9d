// Piece-rate rows of employees as the ERP sends them, on the real server.
#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ProducaoFuncionarioRoutes : public ServerWithDatabase {};

TEST_F(ProducaoFuncionarioRoutes, StoresTheRowWithItsAuditRow) {
  auto r = post("/ProducaoFuncionario",
                R"([{"numero":"000502","parte":"002","data_emi":"06/07/2024","funcionario":"000002",)"
                R"("minutos":0.5,"operacao":"0003","qtde":4,"sequencia":"9"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r).as_array().at(0).as_object().at("resultado").as_string(),
            "Produção funcionário cadastrada com sucesso.");
  EXPECT_EQ(Rows("SELECT PARTE, FUNCIONARIO, CAST(QTDE AS INTEGER) FROM PRODUCAO1_001"
                 " WHERE NUMERO = '000502' AND SEQUENCIA = '9' AND DATA_EMI = '2024-07-06'"),
            "002|000002|4\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'CADPRODUCAO' AND CHAVE = '000502'"
                   " AND DESCRICAO = 'INCLUSAO NUMERO: 000502 PARTE: 002 DATA: 06/07/2024'"),
            "1");
}

TEST_F(ProducaoFuncionarioRoutes, BadBodiesWriteNothing) {
  const std::string prefix = "Não foi possível processar produção funcionário: ";
  struct Case {
    std::string body, error;
  } cases[] = {
      {R"({"numero":"000502"})", prefix},
      {"[]", prefix + "Nenhum registro informado."},
      {R"([{"parte":"002","sequencia":"10"}])", prefix + "numero inválido."},
      {R"([{"numero":"000502","data_emi":"31/02/2024","sequencia":"10"}])", prefix + "Campo em formato inválido: data_emi"},
      {R"([{"numero":"000502","qtde":"muitos","sequencia":"10"}])", prefix},
  };
  for (const auto& c : cases) {
    auto r = post("/ProducaoFuncionario", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r).rfind(c.error, 0), 0u) << c.body << " -> " << ErrorOf(r);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PRODUCAO1_001 WHERE SEQUENCIA = '10'"), "0");
}

}  // namespace
}  // namespace navro::test
