// POST /executaSQLSelect and /executaSQLTransaction: client SQL on the ERP and
// the configurator databases, the failure object, statements committed one
// by one, and the time and row limits of VX.ini (2 s, 50 rows here).
#include <chrono>
#include <future>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class SqlRoute : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("LimiteTempoSQL=2\nLimiteLinhasSQL=50\n", "",
               [](db::Connection& conn) {
                 conn.execute(db::Query("CREATE TABLE SQL_TESTE (ID INTEGER NOT NULL, NOME VARCHAR(20), PRIMARY KEY (ID))"));
                 for (int id = 1; id <= 60; ++id)
                   conn.execute(db::Query("INSERT INTO SQL_TESTE (ID, NOME) VALUES (" + std::to_string(id) + ", 'N" +
                                          std::to_string(id) + "')"));
               },
               /*withConfigurador=*/true);
  }

 protected:
  static bj::object Select(const std::string& base, const std::string& sql) {
    return Answer(post("/executaSQLSelect", bj::serialize(bj::array{bj::object{{"baseDados", base}, {"sql", sql}}})));
  }
  static bj::object Transaction(const std::string& base, const bj::array& statements) {
    return Answer(
        post("/executaSQLTransaction", bj::serialize(bj::array{bj::object{{"baseDados", base}, {"sql", statements}}})));
  }
  // The answer's one object (status 200 whatever the SQL did).
  static bj::object Answer(const HttpResponse& r) {
    EXPECT_EQ(r.status, 200) << r.body;
    auto v = Json(r);
    if (!v.is_array() || v.as_array().size() != 1 || !v.as_array()[0].is_object()) {
      ADD_FAILURE() << r.body;
      return {};
    }
    return v.as_array()[0].as_object();
  }
  static std::string Text(const bj::object& o, const char* key) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : "";
  }
  // The polling-free slow statement of each engine: minutes without a limit.
  static std::string SlowSelect() {
    if (engine() == Engine::Postgres) return "SELECT pg_sleep(120) AS DORMIU";
    return "SELECT COUNT(*) AS TOTAL FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C, "
           "RDB$RELATION_FIELDS D";
  }
  // The same for a statement run without fetching: Firebird computes a
  // select's rows only when they are fetched, so its slow work sits in a WHERE.
  static std::string SlowStatement() {
    if (engine() == Engine::Postgres) return SlowSelect();
    return "UPDATE SQL_TESTE SET NOME = NOME WHERE ID = 1 AND (" + SlowSelect() + ") > 0";
  }
};

TEST_F(SqlRoute, SelectAnswersRowsWithUpperCaseKeysOnEitherDatabase) {
  for (const char* base : {"ERP", "erp"}) {
    auto o = Select(base, "SELECT ID, NOME FROM SQL_TESTE WHERE ID IN (1, 2) ORDER BY ID");
    EXPECT_EQ(Text(o, "executou"), "true") << base << " " << bj::serialize(o);
    EXPECT_EQ(bj::serialize(o["dados"]), R"([{"ID":1,"NOME":"N1"},{"ID":2,"NOME":"N2"}])") << base;
  }
  auto config = Select("Configurador", "SELECT COUNT(*) AS TOTAL FROM CONFIG");
  ASSERT_EQ(Text(config, "executou"), "true") << bj::serialize(config);
  EXPECT_EQ(bj::serialize(config["dados"]), "[{\"TOTAL\":" + ConfigScalar("SELECT COUNT(*) FROM CONFIG") + "}]");
}

TEST_F(SqlRoute, SelectWithoutRowsAnswersEmptyData) {
  auto r = post("/executaSQLSelect", R"([{"baseDados":"ERP","sql":"SELECT ID FROM SQL_TESTE WHERE ID < 0"}])");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(bj::serialize(Json(r)), R"([{"executou":"true","dados":[]}])");
}

TEST_F(SqlRoute, EscapedTextIsCleanedToOneLine) {
  // The JSON value holds \"N3\" and the two characters \n: quotes become
  // single quotes and the escaped line break a blank.
  auto r = post("/executaSQLSelect",
                R"([{"baseDados":"ERP","sql":"SELECT ID FROM SQL_TESTE\\nWHERE NOME = \\\"N3\\\"\r\n"}])");
  auto o = Answer(r);
  EXPECT_EQ(Text(o, "executou"), "true") << r.body;
  EXPECT_EQ(bj::serialize(o["dados"]), R"([{"ID":3}])");
}

TEST_F(SqlRoute, FailuresAnswerTheFailureObject) {
  struct Case {
    std::string body, errorStart;
  };
  const std::vector<Case> cases = {
      {R"([{"baseDados":"ERP","sql":"SELECT NADA FROM TABELA_QUE_NAO_EXISTE"}])", "Erro de execução do select: "},
      {R"([{"baseDados":"OUTRA","sql":"SELECT ID FROM SQL_TESTE"}])", "Erro de execução do select: "},
      {R"({"baseDados":"ERP"})", "Erro ao ler o JSON no corpo da requisição: "},
      {R"([{"baseDados":"ERP","sql":["SELECT 1"]}])", "Erro ao ler o JSON no corpo da requisição: "},
  };
  for (const Case& c : cases) {
    auto o = Answer(post("/executaSQLSelect", c.body));
    EXPECT_EQ(Text(o, "executou"), "false") << c.body;
    EXPECT_EQ(Text(o, "erro").rfind(c.errorStart, 0), 0u) << c.body << " -> " << Text(o, "erro");
  }
  // A body that is not JSON at all never reaches the route: the body filter answers it.
  auto notJson = post("/executaSQLSelect", "not json");
  EXPECT_EQ(notJson.status, 400);
  EXPECT_EQ(notJson.body, "Invalid JSON");

  auto bad = Select("ERP", "SELECT NADA FROM TABELA_QUE_NAO_EXISTE");
  EXPECT_NE(Text(bad, "erro").find(" - SQL: SELECT NADA FROM TABELA_QUE_NAO_EXISTE."), std::string::npos);
}

TEST_F(SqlRoute, TransactionCommitsEachStatementUntilTheFirstFailure) {
  auto ok = Transaction("ERP", {"INSERT INTO SQL_TESTE (ID, NOME) VALUES (101, \"A\")",
                                "UPDATE SQL_TESTE SET NOME = 'B' WHERE ID = 101"});
  EXPECT_EQ(bj::serialize(ok), R"({"executou":"true"})");
  EXPECT_EQ(Rows("SELECT ID, NOME FROM SQL_TESTE WHERE ID = 101"), "101|B\n");

  // The second statement breaks the primary key: the first stays, the third never runs.
  auto partial = Transaction("ERP", {"INSERT INTO SQL_TESTE (ID, NOME) VALUES (102, 'C')",
                                     "INSERT INTO SQL_TESTE (ID, NOME) VALUES (102, 'D')",
                                     "INSERT INTO SQL_TESTE (ID, NOME) VALUES (103, 'E')"});
  EXPECT_EQ(Text(partial, "executou"), "false");
  EXPECT_EQ(Text(partial, "erro").rfind("Erro de execução do SQL: ", 0), 0u) << Text(partial, "erro");
  EXPECT_NE(Text(partial, "erro").find(" - SQL: INSERT INTO SQL_TESTE (ID, NOME) VALUES (102, 'D')."),
            std::string::npos);
  EXPECT_EQ(Rows("SELECT ID, NOME FROM SQL_TESTE WHERE ID IN (102, 103) ORDER BY ID"), "102|C\n");

  // The server's connection is usable afterwards.
  auto after = Select("ERP", "SELECT NOME FROM SQL_TESTE WHERE ID = 102");
  EXPECT_EQ(bj::serialize(after["dados"]), R"([{"NOME":"C"}])");

  auto config = Transaction("CONFIGURADOR", {"UPDATE CONFIG SET CONF_DESCRICAO = CONF_DESCRICAO WHERE 1 = 0"});
  EXPECT_EQ(bj::serialize(config), R"({"executou":"true"})");
  auto notArray = Answer(post("/executaSQLTransaction", R"([{"baseDados":"ERP","sql":"DELETE FROM SQL_TESTE"}])"));
  EXPECT_EQ(Text(notArray, "executou"), "false");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SQL_TESTE WHERE ID <= 60"), "60");
  Transaction("ERP", {"DELETE FROM SQL_TESTE WHERE ID > 100"});
}

TEST_F(SqlRoute, ResultPastTheRowLimitAnswersTheError) {
  auto fifty = Select("ERP", "SELECT ID FROM SQL_TESTE WHERE ID <= 50");
  EXPECT_EQ(Text(fifty, "executou"), "true");
  EXPECT_EQ(fifty["dados"].as_array().size(), 50u);
  auto sixty = Select("ERP", "SELECT ID FROM SQL_TESTE");
  EXPECT_EQ(bj::serialize(sixty), R"({"executou":"false","erro":"Resultado com mais de 50 linhas."})");
}

TEST_F(SqlRoute, StatementPastTheTimeLimitIsCancelledWhileOthersAreServed) {
  auto slow = std::async(std::launch::async, [] { return Select("ERP", SlowSelect()); });
  // Served while the slow statement holds its own connection.
  auto quick = Select("ERP", "SELECT NOME FROM SQL_TESTE WHERE ID = 7");
  EXPECT_EQ(bj::serialize(quick["dados"]), R"([{"NOME":"N7"}])");
  EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the slow statement ended before the quick one was answered";
  auto cancelled = slow.get();
  EXPECT_EQ(bj::serialize(cancelled),
            R"({"executou":"false","erro":"Tempo limite de execução do SQL excedido (2 s)."})");

  auto inTransaction = Transaction("ERP", {"INSERT INTO SQL_TESTE (ID, NOME) VALUES (201, 'T')", SlowStatement()});
  EXPECT_EQ(Text(inTransaction, "erro"), "Tempo limite de execução do SQL excedido (2 s).");
  EXPECT_EQ(Scalar("SELECT NOME FROM SQL_TESTE WHERE ID = 201"), "T");
  Transaction("ERP", {"DELETE FROM SQL_TESTE WHERE ID > 100"});

  // Every connection came back healthy.
  for (int i = 0; i < 4; ++i) {
    auto again = Select("ERP", "SELECT COUNT(*) AS TOTAL FROM SQL_TESTE");
    EXPECT_EQ(bj::serialize(again["dados"]), R"([{"TOTAL":60}])") << i;
  }
}

}  // namespace
}  // namespace navro::test
