// Receivables through their routes, on the real server and database: the
// list with each of its filters (demo receivables 000301-000306 of
// db/demo/company_payables.sql), its errors, and the payment confirmations
// with and without the confirmation key. Confirmations work on receivables
// the tests insert (numbers starting with "T", one id each), so the lists
// never see a change.
#include <thread>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

constexpr const char* kChave = "chave-de-teste-7f3a";
constexpr const char* kBuscar = "Não foi possível buscar financeiro: ";

class ReceberRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite(std::string("ChaveConfirmacaoPagamento=") + kChave, "", [](db::Connection& conn) {
      // Customers whose tax numbers are bare digits: an 8-digit root and a
      // full number starting with it, each with a card receivable emitted
      // on 31/12/2024 (before the 2025 demo receivables).
      conn.execute("INSERT INTO ENTIDADE_001 (CODCLI, CNPJ, NOME) VALUES ('T00001', '12345678', 'RAIZ')");
      conn.execute("INSERT INTO ENTIDADE_001 (CODCLI, CNPJ, NOME) VALUES ('T00002', '12345678000199', 'COMPLETO')");
      for (const char* n : {"1", "2"})
        conn.execute(std::string("INSERT INTO RECEBER_001 (NUMERO, CODCLI, DT_EMISSAO, DT_VENCTO, VALOR2, JUROS, "
                                 "DESCONTO, VAL_DEV, VALOR_PAGO, STATUS, SITUACAO) VALUES ('TC0000") + n +
                     "', 'T0000" + n + "', '2024-12-31', '2025-06-01', 10, 0, 0, 0, 0, 'CD', 'A')");
    });
  }

 protected:
  static HttpResponse Confirm(const std::string& body, std::vector<std::pair<std::string, std::string>> headers) {
    headers.emplace_back("Content-Type", "application/json");
    return Send(port(), HttpRequest{"POST", "/AlterarStatusFinanceiro", std::move(headers), body});
  }
  static HttpResponse ConfirmWithKey(const std::string& body) { return Confirm(body, {{"chave-confirmacao", kChave}}); }

  // An open receivable of company `emp` ("001") for customer 000003, in
  // batch 1 (convênio 1234567) with slip number `nrbanco`; of kind "X", which
  // the lists without "tipo" never show.
  static void InsertOpen(const std::string& emp, const std::string& numero, const std::string& idRegistro,
                         const std::string& nrbanco) {
    auto conn = connect();
    conn->execute("INSERT INTO RECEBER_" + emp +
                  " (NUMERO, CODCLI, DT_EMISSAO, DT_VENCTO, VALOR2, JUROS, DESCONTO, VAL_DEV, VALOR_PAGO, STATUS, "
                  "SITUACAO, NRBANCO, BORDERO, ID_REGISTRO) VALUES ('" + numero +
                  "', '000003', '2020-01-01', '2020-02-01', 50, 0, 0, 0, 0, 'X', 'A', '" + nrbanco + "', 1, " +
                  (idRegistro.empty() ? std::string("NULL") : "'" + idRegistro + "'") + ")");
  }
  static std::string Situacao(const std::string& emp, const std::string& numero) {
    return Scalar("SELECT SITUACAO FROM RECEBER_" + emp + " WHERE NUMERO = '" + numero + "'");
  }
  static std::string AuditCount(const std::string& descricao) {
    return Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'RECEBER' AND DESCRICAO = '" + descricao + "'");
  }
};

TEST_F(ReceberRoutes, ListsReceivablesByEachFilter) {
  const std::string none = std::string(kBuscar) + "Nenhum registro encontrado.";
  ExpectListCases(
      {
          // Blank kind: N, CD and CH only (000304 is of kind D).
          {"/Receber?emissao=01/05/2025", "numero", {"000301", "000302", "000303"}, ""},
          {"/FinanceiroLista?emissao=01/05/2025&tipo=D", "numero", {"000304"}, ""},
          {"/Receber?emissao=01/05/2025&tipo=CD", "numero", {"000302"}, ""},
          {"/Receber?emissao=01/05/2025&tipo=CH", "numero", {"000303"}, ""},
          {"/Receber?emissao=01/05/2025&tipo=N", "numero", {"000301"}, ""},
          {"/Receber?emissao=01/05/2025&tipo=X", "", {}, none},
          {"/Receber?vencimento=01/07/2025&vencimento_fim=31/12/2025", "numero", {"000302", "000303"}, ""},
          {"/Receber?vencimento=01/01/2025&vencimento_fim=28/02/2025", "numero", {"000305", "000306"}, ""},
          {"/Receber?pagamento=01/06/2025", "numero", {"000303", "000305"}, ""},
          {"/Receber?pagamento=02/06/2025", "numero", {"000305"}, ""},
          // Moved since: emitted, situation changed or paid on or after the day.
          {"/Receber?movimento=10/06/2025", "numero", {"000305", "000306"}, ""},
          {"/Receber?movimento=13/05/2025", "numero", {"000303", "000305", "000306"}, ""},
          {"/Receber?emissao=01/01/2025&situacao=0", "numero", {"000301", "000302", "000305", "000306"}, ""},
          {"/Receber?emissao=01/01/2025&situacao=1", "numero", {"000303"}, ""},
          {"/Receber?emissao=01/01/2025&situacao=9", "numero", {"000301", "000302", "000303", "000305", "000306"}, ""},
          {"/Receber?emissao=01/01/2025&pedido=000101", "numero", {"000301"}, ""},
          {"/Receber/000303", "numero", {"000303"}, ""},
          {"/Receber?numero=000302", "numero", {"000302"}, ""},
          {"/Receber/000304", "", {}, none},  // kind D
          // Tax numbers: under 10 characters exact, else a prefix.
          {"/Receber?emissao=01/01/2025&cnpj=44.555.666/0001-77", "numero", {"000301", "000305", "000306"}, ""},
          {"/Receber?emissao=01/01/2025&cnpj=12.345.678", "numero", {"000302"}, ""},
          {"/Receber?emissao=01/01/2025&cnpj=123.456.789-01", "numero", {"000303"}, ""},
          {"/Receber?emissao=01/12/2024&cnpj=12345678", "numero", {"TC00001"}, ""},
          {"/Receber?emissao=01/12/2024&cnpj=123456780", "", {}, none},
          {"/Receber?emissao=01/12/2024&cnpj=1234567800", "numero", {"TC00002"}, ""},
          {"/Receber?emissao=01/12/2024&cnpj=12345678000199", "numero", {"TC00002"}, ""},
          // A day that does not exist filters from 30/12/1899: every dated row.
          {"/Receber?emissao=31/02/2024&cnpj=123.456.789-01", "numero", {"000303"}, ""},
          {"/Receber?emissao=31/02/2024&cnpj=44.555.666/0001-77&tipo=N", "numero",
           {"000201", "000202/1", "000203/1", "000204/1", "000205/1", "000206/1", "000207/1", "000208/1",
            "000209/1", "000301", "000305", "000306"}, ""},
          // Companies.
          {"/Receber?numero=000301&empresa=002", "empresa", {"_002"}, ""},
          {"/Receber?numero=000301&todas_empresas=S&usuario=DEMO", "empresa", {"_001", "_002"}, ""},
          {"/Receber?numero=000301&todas_empresas=%20S%20&usuario=VENDEDOR", "empresa", {"_001"}, ""},
          {"/Receber?numero=000301&todas_empresas=N&usuario=DEMO", "empresa", {"_001"}, ""},
          // Errors.
          {"/Receber", "", {}, std::string(kBuscar) + "Parâmetro de consulta inválido. Obrigatório informar data para consulta."},
          {"/Receber?cnpj=12.345.678&situacao=0&vencimento_fim=01/01/2030", "", {},
           std::string(kBuscar) + "Parâmetro de consulta inválido. Obrigatório informar data para consulta."},
          {"/Receber?emissao=01/01/2025&todas_empresas=S", "", {},
           std::string(kBuscar) +
               "Parâmetro de consulta inválido. Obrigatório informar usuario para consultar com todas_empresas."},
      },
      [](const std::string& target) { return get(target); });
}

TEST_F(ReceberRoutes, AnswersBalancePaymentAndBatchOfEachReceivable) {
  auto r = get("/Receber?emissao=01/01/2025&cnpj=44.555.666/0001-77&offset=10");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value rows = Json(r);
  const bj::object* partial = nullptr;
  const bj::object* batched = nullptr;
  for (const auto& row : rows.as_array()) {
    if (row.at("numero") == "000305") partial = &row.as_object();
    if (row.at("numero") == "000301") batched = &row.as_object();
  }
  ASSERT_TRUE(partial && batched) << r.body;
  EXPECT_DOUBLE_EQ(partial->at("saldo").to_number<double>(), 400);
  EXPECT_DOUBLE_EQ(partial->at("valor").to_number<double>(), 500);
  EXPECT_EQ(partial->at("dt_pagto"), "01/07/2025");
  EXPECT_EQ(partial->at("tipo"), "N");
  EXPECT_EQ(partial->at("empresa"), "_001");
  EXPECT_EQ(batched->at("conta"), "12345678-9");  // the receivables batch 1, not the payables one
  EXPECT_EQ(batched->at("carteira"), "17");
  EXPECT_EQ(batched->at("pedido"), "000101");
  EXPECT_EQ(batched->at("cnpj"), "44.555.666/0001-77");

  auto page = get("/Receber?emissao=01/01/2025&situacao=9&pagina=2&offset=2");
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_EQ(Json(page).as_array().size(), 2u);
}

TEST_F(ReceberRoutes, ConfirmsByRegistrationIdOrByAgreementAndSlipNumber) {
  InsertOpen("001", "T1001", "REGT1001", "9990001001");
  InsertOpen("002", "T2001", "", "7770002001");
  const std::string before = Scalar("SELECT COUNT(*) FROM LOG");

  auto r = ConfirmWithKey(R"([{"id": "REGT1001", "numeroConvenio": "0"},
                              {"id": "NAOEXISTE-T1", "numeroConvenio": "1234567"},
                              {"id": "12345677770002001", "numeroConvenio": "1234567"},
                              {"semId": true}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r), bj::parse(R"([{"result":"Operação concluída."}])"));

  EXPECT_EQ(Situacao("001", "T1001"), "P");
  EXPECT_EQ(Situacao("002", "T2001"), "P");  // found in the other company by convênio + last 10
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECEBER_001 WHERE NUMERO = 'T1001' AND DT_STATUS = CURRENT_DATE"), "1");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ENTIDADE_002 WHERE CODCLI = '000003' AND DT_ALTERA = CURRENT_DATE"), "1");
  EXPECT_EQ(AuditCount("ALTERACAO DA DUPLICATA: T1001 SITUACAO: P"), "1");
  EXPECT_EQ(Scalar("SELECT EMPRESA FROM LOG WHERE DESCRICAO = 'ALTERACAO DA DUPLICATA: T2001 SITUACAO: P'"), "_002");
  EXPECT_EQ(Scalar("SELECT CHAVE || '|' || EMPRESA || '|' || USUARIO FROM LOG WHERE DESCRICAO = "
                   "'DUPLICATA NAO ENCONTRADA PARA ALTERACAO DE SITUACAO ID: NAOEXISTE-T1'"),
            "NAOEXISTE-T1|_001|API");
  EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM LOG")), std::stoi(before) + 3);
}

TEST_F(ReceberRoutes, ConfirmingTwicePaysOnceAndAuditsTheRepeat) {
  InsertOpen("001", "T1002", "REGT1002", "9990001002");
  const std::string body = R"([{"id": "REGT1002", "numeroConvenio": "1234567"}])";
  ASSERT_EQ(ConfirmWithKey(body).status, 200);
  ASSERT_EQ(ConfirmWithKey(body).status, 200);
  EXPECT_EQ(Situacao("001", "T1002"), "P");
  EXPECT_EQ(AuditCount("ALTERACAO DA DUPLICATA: T1002 SITUACAO: P"), "1");
  EXPECT_EQ(AuditCount("DUPLICATA JA CONFIRMADA: T1002 SITUACAO: P"), "1");
}

TEST_F(ReceberRoutes, ConcurrentConfirmationsOfOnePaymentPayItOnce) {
  InsertOpen("001", "T1003", "REGT1003", "9990001003");
  const std::string body = R"([{"id": "REGT1003", "numeroConvenio": "1234567"}])";
  HttpResponse a, b;
  std::thread first([&] { a = ConfirmWithKey(body); });
  std::thread second([&] { b = ConfirmWithKey(body); });
  first.join();
  second.join();
  EXPECT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(b.status, 200) << b.body;
  EXPECT_EQ(Situacao("001", "T1003"), "P");
  EXPECT_EQ(AuditCount("ALTERACAO DA DUPLICATA: T1003 SITUACAO: P"), "1");
  EXPECT_EQ(AuditCount("DUPLICATA JA CONFIRMADA: T1003 SITUACAO: P"), "1");
}

TEST_F(ReceberRoutes, ConfirmationsWithoutTheKeyPassTheTokenAndRightsChecks) {
  InsertOpen("001", "T1004", "REGT1004", "9990001004");
  const std::string body = R"([{"id": "REGT1004", "numeroConvenio": "1"}])";
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
    std::string error;
  } refused[] = {
      {{}, 401, "Token inválido."},
      {{{"chave-confirmacao", "chave-errada"}}, 401, "Token inválido."},
      {{{"chave-confirmacao", std::string(kChave) + "x"}}, 401, "Token inválido."},
      {{{"chave-confirmacao", ""}}, 401, "Token inválido."},
      {{{"token", "token-desconhecido"}}, 401, "Token não autorizado."},
      {{{"token", "demo-token-002"}}, 401, "Não autorizado."},  // restricted user without this route
  };
  for (const auto& c : refused) {
    auto r = Confirm(body, c.headers);
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(ErrorOf(r), c.error);
  }
  EXPECT_EQ(Situacao("001", "T1004"), "A");

  // A logged-in client with the right may confirm.
  auto r = Confirm(body, {{"token", kDemoToken}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Situacao("001", "T1004"), "P");
}

TEST_F(ReceberRoutes, ConfirmationErrors) {
  const std::string prefix = "Não foi possível processar status: ";
  for (const char* body : {"[]", R"([{"id": "X"}, {"numeroConvenio": "1"}, 5])", R"([{"id": "", "numeroConvenio": "1"}])"}) {
    auto r = ConfirmWithKey(body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_EQ(ErrorOf(r), prefix + "Parâmetro inválido: id.") << body;
  }
  auto notArray = ConfirmWithKey(R"({"id": "X", "numeroConvenio": "1"})");
  EXPECT_EQ(notArray.status, 400);
  EXPECT_EQ(ErrorOf(notArray).rfind(prefix, 0), 0u) << notArray.body;
}

// Without a configured confirmation key the route is checked like any other.
class ReceberSemChaveRoutes : public ServerWithDatabase {};

TEST_F(ReceberSemChaveRoutes, ConfirmationsNeedATokenWhenNoKeyIsConfigured) {
  const std::string body = R"([{"id": "REG001301", "numeroConvenio": "1"}])";
  for (std::vector<std::pair<std::string, std::string>> headers :
       {std::vector<std::pair<std::string, std::string>>{},
        {{"chave-confirmacao", ""}},
        {{"chave-confirmacao", kChave}}}) {
    headers.emplace_back("Content-Type", "application/json");
    auto r = Send(port(), HttpRequest{"POST", "/AlterarStatusFinanceiro", headers, body});
    EXPECT_EQ(r.status, 401) << r.body;
    EXPECT_EQ(ErrorOf(r), "Token inválido.");
  }
  EXPECT_EQ(Scalar("SELECT SITUACAO FROM RECEBER_001 WHERE NUMERO = '000301'"), "A");
  auto r = post("/AlterarStatusFinanceiro", body);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Scalar("SELECT SITUACAO FROM RECEBER_001 WHERE NUMERO = '000301'"), "P");
}

}  // namespace
}  // namespace navro::test
