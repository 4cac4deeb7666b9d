// Delivery notes of invoices on the real server: one per invoice, written
// with its audit row, refused whole otherwise, also under concurrent posts.
#include <atomic>
#include <thread>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class NotaEntregaRoutes : public ServerWithDatabase {
 protected:
  static std::string Count(const std::string& table, const std::string& fatura) {
    return Scalar("SELECT COUNT(*) FROM " + table + " WHERE FATURA = '" + fatura + "'");
  }
  static std::string LogCount(const std::string& fatura) {
    return Scalar("SELECT COUNT(*) FROM LOG WHERE DESCRICAO = 'INCLUSAO NOTA ENTREGA FATURA: " + fatura + "'");
  }
};

TEST_F(NotaEntregaRoutes, RecordsTheFirstElementWithItsAuditRow) {
  const HttpResponse r = post(
      "/NotaEntrega",
      R"([{"fatura":"T0001","dt_expedicao":"09/06/2024","dt_entrega":"10/06/2024","valor_frete":12.5,"obs":"Portaria"},)"
      R"({"fatura":"T0002"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Nota de entrega cadastrado com sucesso.","fatura":"T0001"}])");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ENTREGA_001 WHERE FATURA = 'T0001' AND DT_EXPEDICAO = '2024-06-09' "
                   "AND DT_ENTREGA = '2024-06-10' AND DT_DESPACHO IS NULL AND VALOR_FRETE = 12.5"),
            "1");
  EXPECT_EQ(Scalar("SELECT OBS FROM NOTA_ENTREGA_001 WHERE FATURA = 'T0001'"), "Portaria");
  EXPECT_EQ(Count("NOTA_ENTREGA_001", "T0002"), "0");
  EXPECT_EQ(Rows("SELECT TELA, CHAVE, USUARIO, EMPRESA, OPERACAO FROM LOG WHERE DESCRICAO = "
                 "'INCLUSAO NOTA ENTREGA FATURA: T0001'"),
            Rows("SELECT 'NOTA ENTREGA', 'T0001', 'API', '_001', OPERACAO FROM LOG WHERE DESCRICAO = "
                 "'INCLUSAO NOTA ENTREGA FATURA: T0001'"));

  // The company comes from the body's "empresa" member.
  const HttpResponse other = post("/NotaEntrega", R"([{"fatura":"T0003","empresa":"002"}])");
  ASSERT_EQ(other.status, 200) << other.body;
  EXPECT_EQ(Count("NOTA_ENTREGA_002", "T0003"), "1");
  EXPECT_EQ(Count("NOTA_ENTREGA_001", "T0003"), "0");
  EXPECT_EQ(Scalar("SELECT EMPRESA FROM LOG WHERE DESCRICAO = 'INCLUSAO NOTA ENTREGA FATURA: T0003'"), "_002");
}

TEST_F(NotaEntregaRoutes, RefusesWithoutWritingAnything) {
  const std::string prefix = "Não foi possível processar nota entrega: ";
  struct Case {
    std::string body, message;
  } cases[] = {
      {R"([{"fatura":"NF0001","obs":"de novo"}])", prefix + "Número da fatura já existe."},
      {R"([{"dt_entrega":"10/06/2024"}])", prefix + "Parâmetro inválido: fatura."},
      {R"([{"fatura":null}])", prefix + "Parâmetro inválido: fatura."},
      {R"([])", prefix + "Parâmetro inválido: fatura."},
      {R"([{"fatura":"T0009","empresa":"0;1"}])", prefix + "Código de empresa inválido: 0;1"},
      {R"({"fatura":"T0009"})", prefix + "O corpo da requisição deve ser um array JSON."},
  };
  const std::string notes = Scalar("SELECT COUNT(*) FROM NOTA_ENTREGA_001");
  const std::string logs = Scalar("SELECT COUNT(*) FROM LOG");
  for (const Case& c : cases) {
    const HttpResponse r = post("/NotaEntrega", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), c.message) << c.body;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ENTREGA_001"), notes);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG"), logs);
  EXPECT_EQ(Scalar("SELECT OBS FROM NOTA_ENTREGA_001 WHERE FATURA = 'NF0001'"), "RECEBIDO POR MARIA");
}

TEST_F(NotaEntregaRoutes, ConcurrentPostsOfOneInvoiceWriteOneNote) {
  constexpr int kPosts = 6;
  std::atomic<int> created = 0, refused = 0, other = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < kPosts; ++i)
    clients.emplace_back([&, i] {
      const HttpResponse r =
          post("/NotaEntrega", R"([{"fatura":"T0100","obs":"cliente )" + std::to_string(i) + R"("}])");
      if (r.status == 200)
        ++created;
      else if (ErrorOf(r) == "Não foi possível processar nota entrega: Número da fatura já existe.")
        ++refused;
      else
        ++other, ADD_FAILURE() << r.status << " " << r.body;
    });
  for (auto& client : clients) client.join();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(refused, kPosts - 1);
  EXPECT_EQ(Count("NOTA_ENTREGA_001", "T0100"), "1");
  EXPECT_EQ(LogCount("T0100"), "1");
}

}  // namespace
}  // namespace navro::test
