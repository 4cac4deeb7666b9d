// The provider connection on a real database with the ERP schema and demo
// data: table names per company, the union over companies, paging, INSERT
// generation, parameters, next numbers (also under concurrency), the audit
// log, rows as JSON, and the connection a request's service objects share.
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <boost/json/parse.hpp>

#include "Converter/Converter.h"
#include "Platform/Db/Schema.h"
#include "Platform/Json/Writer.h"
#include "Providers/Connection.h"
#include "Providers/RequestScope.h"
#include "Providers/ValueText.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using providers::TOperacaoLog;
using providers::TProviderConnection;

class ProviderConnectionTest : public DatabaseTest {
 public:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    installed_ = false;
  }

 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || installed_) return;
    auto conn = database().connect();
    db::InstallSchema(*conn, true);
    installed_ = true;
  }
  static inline bool installed_ = false;
  std::unique_ptr<TProviderConnection> provider() {
    return std::make_unique<TProviderConnection>(database().params(), db::PoolOptions{}, "001");
  }
  std::string scalar(const std::string& sql) {
    auto conn = database().connect();
    db::DataSet rows = conn->open(db::Query(sql));
    if (rows.empty()) return "";
    rows.first();
    return providers::ValueAsString(rows.value(0));
  }
};

TEST_F(ProviderConnectionTest, TableNamesFollowTheCompanyUnlessListedInArqLocal) {
  auto p = provider();
  EXPECT_EQ(p->DBLocal("CADCOR", ""), "CADCOR_001");
  EXPECT_EQ(p->DBLocal("CADCOR", "_002"), "CADCOR_002");
  EXPECT_EQ(p->DBLocal("CADCOR", "002"), "CADCOR_002");
  EXPECT_EQ(p->DBLocal("log", "005"), "LOG");
  EXPECT_THROW(p->DBLocal("CADCOR", "001 UNION SELECT"), std::invalid_argument);
  EXPECT_THROW(p->DBLocal("CADCOR", "1;--"), std::invalid_argument);

  database().runScript("INSERT INTO ARQLOCAL (ARQUIVO) VALUES ('ENTIDADE_001'); INSERT INTO ARQLOCAL (ARQUIVO) VALUES ('CADCOR_999')");
  auto listed = provider();
  EXPECT_EQ(listed->DBLocal("entidade", "005"), "ENTIDADE_001");
  EXPECT_EQ(listed->DBLocal("CADCOR_999", ""), "CADCOR_999");  // _999 is not a company suffix
  EXPECT_EQ(listed->DBLocal("CADCOR", "002"), "CADCOR_002");
  EXPECT_EQ(listed->DBLocal_SQL("SELECT '{}' AS EMPRESA FROM { PAGTO } JOIN {ENTIDADE}", "_003", ""),
            "SELECT '_003' AS EMPRESA FROM PAGTO_003 JOIN ENTIDADE_001");
  EXPECT_EQ(listed->DBLocal_SQL("SELECT 1 FROM {PAGTO} WHERE X = '}'", "", "002"), "SELECT 1 FROM PAGTO_002 WHERE X = '}'");
  database().runScript("DELETE FROM ARQLOCAL WHERE ARQUIVO IN ('ENTIDADE_001', 'CADCOR_999')");
}

TEST_F(ProviderConnectionTest, UnionRunsTheQueryOncePerCompanyOfTheUser) {
  auto p = provider();
  const std::string sql = "SELECT COR, '{}' AS EMPRESA FROM {CADCOR} WHERE COR = 'AZ'";
  struct Case {
    const char* user;
    bool active;
    std::set<std::string> companies;
  } cases[] = {
      {"DEMO", true, {"_001", "_002"}},       // 001 active, 002 with ATIVO NULL
      {"VENDEDOR", true, {"_001"}},           // 002 switched off
      {"GESTOR", true, {"_001", "_002"}},     // no company rows: every company
      {"VENDEDOR", false, {"_001", "_002"}},  // all companies
  };
  for (const auto& c : cases) {
    const std::string text = p->UnionTodasEmpresas(sql, c.user, "", c.active);
    std::set<std::string> seen;
    db::DataSet rows = p->Open(text + "\nORDER BY 2");
    for (rows.first(); !rows.eof(); rows.next()) seen.insert(providers::ValueAsString(rows["EMPRESA"]));
    EXPECT_EQ(seen, c.companies) << c.user << "\n" << text;
  }
  EXPECT_NE(p->UnionTodasEmpresas(sql, "DEMO", "", true).find("\nUNION ALL\n"), std::string::npos);

  // A base table listed in ARQLOCAL makes it a single-company query.
  database().runScript("INSERT INTO ARQLOCAL (ARQUIVO) VALUES ('CADCOR_002')");
  EXPECT_EQ(provider()->UnionTodasEmpresas(sql, "DEMO", "cadcor", true),
            "SELECT COR, '_002' AS EMPRESA FROM CADCOR_002 WHERE COR = 'AZ'");
  database().runScript("DELETE FROM ARQLOCAL WHERE ARQUIVO = 'CADCOR_002'");
}

TEST_F(ProviderConnectionTest, PagingSkipsWholePagesAndPassesOddSizesThrough) {
  auto p = provider();
  const std::string sql = "SELECT COR FROM CADCOR_001 ORDER BY COR";
  struct Case { const char* pagina; const char* offset; std::vector<std::string> cores; } cases[] = {
      {"2", "2", {"000003", "000004"}},
      {"", "", {"000001", "000002", "000003", "000004", "AZ", "BZ", "X001"}},
      {"x", "3", {"000001", "000002", "000003"}},
      {"4", "2", {"X001"}},
      {"9", "2", {}},
      {"1", "0", {}},
  };
  for (const auto& c : cases) {
    p->SetPagina(c.pagina);
    p->SetOffset(c.offset);
    db::DataSet rows = p->OpenPaged(sql);
    std::vector<std::string> got;
    for (rows.first(); !rows.eof(); rows.next()) got.push_back(providers::ValueAsString(rows.value(0)));
    EXPECT_EQ(got, c.cores) << c.pagina << "/" << c.offset;
  }
}

TEST_F(ProviderConnectionTest, InsertStatementCoversEveryColumnAndTakesARowFromJson) {
  auto p = provider();
  const std::string insert = p->CreateInsert("CADCOR_002");
  EXPECT_EQ(insert.substr(0, 26), "INSERT INTO CADCOR_002 (\nC");
  EXPECT_NE(insert.find("\n,\nDESCRICAO\n"), std::string::npos);
  EXPECT_NE(insert.find(") VALUES (\n:COR\n,\n:DESCRICAO"), std::string::npos);

  db::DataSet shape = p->Open("SELECT * FROM CADCOR_002 WHERE 1=2");
  db::DataSet row(shape.fields());
  converter::TConverter::ForJSON(boost::json::parse(
      R"([{"cor":"JS1","descricao":"Açafrão \"claro\"","dt_altera":"05/03/2024","ativo":null}])")).FillDataSet(row);
  p->InsertRow("CADCOR_002", row);
  EXPECT_EQ(scalar("SELECT DESCRICAO FROM CADCOR_002 WHERE COR = 'JS1'"), "Açafrão \"claro\"");
  EXPECT_EQ(scalar("SELECT DT_ALTERA FROM CADCOR_002 WHERE COR = 'JS1'"), "05/03/2024");
  EXPECT_EQ(scalar("SELECT COALESCE(ATIVO, 'nulo') FROM CADCOR_002 WHERE COR = 'JS1'"), "nulo");
}

TEST_F(ProviderConnectionTest, RowsBecomeTheJsonRowFormat) {
  auto p = provider();
  database().runScript(
      "INSERT INTO CADCOR_002 (COR, DESCRICAO, ABREVIATURA, DT_ALTERA) VALUES ('FMT', 'São Paulo/SP', NULL, NULL)");
  db::DataSet rows = p->Open("SELECT COR, DESCRICAO, ABREVIATURA, DT_ALTERA, CAST(NULL AS TIME) AS HORA, "
                             "CAST('2024-03-05' AS DATE) AS DIA FROM CADCOR_002 WHERE COR = 'FMT'");
  auto json = converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase);
  ASSERT_TRUE(json);
  EXPECT_EQ(json::WriteJson(*json),
            R"([{"cor":"FMT","descricao":"S\u00E3o Paulo\/SP","abreviatura":"","dt_altera":"","hora":null,"dia":"05\/03\/2024"}])");
}

TEST_F(ProviderConnectionTest, CompanyParametersAreReadOrExplainedWhenMissing) {
  auto p = provider();
  EXPECT_EQ(p->BuscarParametro("GERAL", 2, "_001"), "2");
  EXPECT_EQ(p->BuscarParametro("PEDIDO", 1, ""), "001");
  try {
    p->BuscarParametro("GERAL", 99, "001");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Necessário fazer a conversão dos parâmetros de empresa. Parâmetro tipo: GERAL número: 99 não existe.");
  }
}

TEST_F(ProviderConnectionTest, NextNumbersSkipTakenCodesAndOnlyMoveForward) {
  auto p = provider();
  // Demo colours 000001..000004 exist, so a new counter steps past them.
  EXPECT_EQ(p->ProximoERP("001", "CADCOR", "COR", 6), "000005");
  EXPECT_EQ(p->ProximoERP("001", "CADCOR", "COR", 6), "000006");
  EXPECT_EQ(scalar("SELECT PROXIMO FROM CODIGOS_001 WHERE TABELA = 'CADCOR' AND CAMPO = 'COR'"), "7");
  // The stored size wins over the caller's.
  EXPECT_EQ(p->ProximoERP("001", "CADCOR", "COR", 3), "000007");
  EXPECT_THROW(p->ProximoERP("001", "CADCOR; DROP TABLE LOG", "COR", 6), std::invalid_argument);
  EXPECT_THROW(p->ProximoERP("001", "CADCOR", "COR)", 6), std::invalid_argument);
}

TEST_F(ProviderConnectionTest, ConcurrentCallersNeverShareANumber) {
  constexpr int kThreads = 8, kEach = 15;
  std::vector<std::vector<std::string>> got(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      try {
        auto p = provider();
        for (int i = 0; i < kEach; ++i) got[t].push_back(p->ProximoERP("002", "MARCA", "CODIGO", 3));
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& v : got) all.insert(v.begin(), v.end());
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(ProviderConnectionTest, ServiceObjectsOfOneRequestShareItsConnection) {
  db::PoolOptions perRequest;
  perRequest.pooled = false;  // each borrow would open a connection of its own
  auto make = [&] { return std::make_unique<TProviderConnection>(database().params(), perRequest, "001"); };

  db::Connection* shared = nullptr;
  {
    providers::TRequestScope request;
    auto tokenCheck = make();
    shared = &tokenCheck->Connection();
    // A transaction an object leaves open ends with the object, before the
    // next one of the request works on the connection.
    tokenCheck->Connection().startTransaction();
    tokenCheck->Execute("UPDATE CADCOR_001 SET DESCRICAO = 'NAO FICA' WHERE COR = '000001'");
    const auto* locals = &tokenCheck->ArqLocal();
    tokenCheck.reset();

    auto handler = make();
    EXPECT_EQ(&handler->Connection(), shared);
    EXPECT_EQ(&handler->ArqLocal(), locals);  // read once per request
    EXPECT_FALSE(handler->Connection().inTransaction());
    EXPECT_EQ(handler->DBLocal("CADCOR", ""), "CADCOR_001");

    // An object made inside another's write joins it: its end leaves the
    // write open for the object that started it.
    handler->Connection().startTransaction();
    handler->Execute("UPDATE CADCOR_001 SET DESCRICAO = 'FICA' WHERE COR = '000002'");
    make().reset();
    EXPECT_TRUE(handler->Connection().inTransaction());
    handler->Connection().commit();
  }
  EXPECT_EQ(scalar("SELECT DESCRICAO FROM CADCOR_001 WHERE COR = '000002'"), "FICA");
  database().runScript("UPDATE CADCOR_001 SET DESCRICAO = 'PRETO' WHERE COR = '000002'");
  EXPECT_EQ(scalar("SELECT DESCRICAO FROM CADCOR_001 WHERE COR = '000001'"), "BRANCO");

  // Values remembered for the request are worked out once in it.
  int computed = 0;
  const std::function<int()> count = [&computed] { return ++computed; };
  {
    providers::TRequestScope request;
    EXPECT_EQ(make()->RequestMemo("k", count), 1);
    EXPECT_EQ(make()->RequestMemo("k", count), 1);
  }

  // Outside a request every object borrows its own and remembers nothing.
  auto a = make();
  auto b = make();
  EXPECT_NE(&a->Connection(), &b->Connection());
  EXPECT_EQ(a->RequestMemo("k", count), 2);
}

TEST_F(ProviderConnectionTest, AuditRowsJoinTheOpenTransaction) {
  auto p = provider();
  p->Connection().startTransaction();
  p->GerarLogERP("cadastro de cores", "inclusão da cor 'X'", TOperacaoLog::oplInclusao, "X", " ", "");
  const std::string where = " FROM LOG WHERE CHAVE = 'X'";
  EXPECT_EQ(scalar("SELECT COUNT(*)" + where), "0");  // written with the change it records, not before
  p->Connection().commit();
  EXPECT_EQ(scalar("SELECT USUARIO" + where), "API");
  EXPECT_EQ(scalar("SELECT TELA" + where), "CADASTRO DE CORES");
  EXPECT_EQ(scalar("SELECT DESCRICAO" + where), "INCLUSÃO DA COR ´X´");
  EXPECT_EQ(scalar("SELECT EMPRESA" + where), "_001");
  EXPECT_EQ(scalar("SELECT OPERACAO" + where), "Inclusão");
  EXPECT_EQ(scalar("SELECT FORMULARIO" + where), "NAVROServidorAPL");
  EXPECT_FALSE(scalar("SELECT HORA" + where).empty());

  // Outside a transaction the row is committed at once.
  p->GerarLogERP("T", "A", TOperacaoLog::oplExclusao, "Y", "maria", "002");
  EXPECT_EQ(scalar("SELECT USUARIO || '|' || EMPRESA || '|' || OPERACAO FROM LOG WHERE CHAVE = 'Y'"), "MARIA|_002|Exclusão");

  // A change rolled back takes its audit row with it; values are data, never SQL.
  p->Connection().startTransaction();
  p->GerarLogERP("T", "HORA[X' OR 1=1 --,0]", TOperacaoLog::oplAlteracao, "Z", "x'); DELETE FROM LOG; --", "");
  p->Connection().rollback();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = 'Z'"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE IN ('X', 'Y')"), "2");
}

}  // namespace
}  // namespace navro::test
