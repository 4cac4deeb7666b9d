// The configurator connection on a real database with the configurator schema
// and demo data: statements with bound values, the connection a request's
// service objects share, transactions left open, and a missing Config.ini.
#include <stdexcept>
#include <string>

#include "Platform/Db/Schema.h"
#include "Providers/ConfigConnection.h"
#include "Providers/RequestScope.h"
#include "Providers/ValueText.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using providers::SqlParams;
using providers::TConfigConnection;

class ConfigConnectionTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || installed_) return;
    auto conn = database().connect();
    db::InstallConfiguradorSchema(*conn, true);
    installed_ = true;
  }
  static inline bool installed_ = false;

  // The first column of the first row ("" when none), read on a connection of its own.
  std::string scalar(const std::string& sql) {
    auto conn = database().connect();
    db::DataSet rows = conn->open(db::Query(sql));
    if (rows.empty()) return "";
    rows.first();
    return providers::ValueAsString(rows.value(0));
  }
};

TEST_F(ConfigConnectionTest, StatementsBindTheirValues) {
  TConfigConnection config(database().params(), db::PoolOptions{});
  EXPECT_EQ(config.Driver(), database().params().dialect);

  SqlParams p;
  std::string sql = config.PrepareSQL("SELECT CONF_DESCRICAO, CONF_EMPPAT FROM CONFIG WHERE CONF_CODIGO = " + p("1"));
  db::DataSet rows = config.Open(sql, p);
  ASSERT_EQ(rows.rowCount(), 1u);
  EXPECT_EQ(providers::ValueAsString(rows["CONF_DESCRICAO"]), "COLECAO VERAO 2024");
  EXPECT_EQ(providers::ValueAsString(rows["CONF_EMPPAT"]), "_001");

  // A value the numeric code column cannot hold matches nothing; quotes stay data.
  for (const char* odd : {"abc", "1' OR '1'='1", ""}) {
    SCOPED_TRACE(odd);
    SqlParams q;
    EXPECT_TRUE(config.Open("SELECT CONF_CODIGO FROM CONFIG WHERE CONF_CODIGO = " + q(odd), q).empty());
  }

  SqlParams u;
  std::string update = "UPDATE REPRESEN SET VERSAO_REP = " + u("9.9.9") + " WHERE CODREP = " + u("000002");
  EXPECT_EQ(config.Execute(update, u), 1);
  EXPECT_EQ(scalar("SELECT VERSAO_REP FROM REPRESEN WHERE CODREP = '000002'"), "9.9.9");
  EXPECT_EQ(config.Execute(db::Query("UPDATE REPRESEN SET VERSAO_REP = NULL WHERE CODREP = '000002'")), 1);
}

TEST_F(ConfigConnectionTest, ObjectsOfOneRequestShareItsConnection) {
  providers::TRequestScope scope;
  TConfigConnection a(database().params(), db::PoolOptions{});
  TConfigConnection b(database().params(), db::PoolOptions{});
  EXPECT_EQ(&a.Connection(), &b.Connection());
  EXPECT_EQ(&a.Connection(), &scope.ConnectionFor(database().params(), db::PoolOptions{}));
}

TEST_F(ConfigConnectionTest, AnOpenTransactionIsRolledBackOnlyByTheObjectThatOpenedIt) {
  const std::string insert = "INSERT INTO TABPRZ (TABP_CONFIG, TABP_PRAZO, TABP_DESCRICAO) VALUES (9, '%', 'X')";
  auto with = [&](const char* prazo) {
    std::string sql = insert;
    sql.replace(sql.find('%'), 1, prazo);
    return db::Query(sql);
  };
  {
    providers::TRequestScope scope;
    {
      TConfigConnection writer(database().params(), db::PoolOptions{});
      writer.Connection().startTransaction();
      writer.Execute(with("901"));
      {
        // Made inside the writer's transaction: joins it and leaves it alone.
        TConfigConnection helper(database().params(), db::PoolOptions{});
        helper.Execute(with("902"));
      }
      EXPECT_TRUE(writer.Connection().inTransaction());
    }  // the writer never committed
    EXPECT_FALSE(scope.ConnectionFor(database().params(), db::PoolOptions{}).inTransaction());
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TABPRZ WHERE TABP_CONFIG = 9"), "0");
}

TEST_F(ConfigConnectionTest, WithoutConfigIniTheFirstUseFailsClearly) {
  // The test program has no Configurador/Config.ini beside it.
  TConfigConnection config;  // reads nothing yet
  try {
    config.Connection();
    ADD_FAILURE() << "connected without settings";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Arquivo .ini do configurador não encontrado.");
  }
  EXPECT_THROW(config.PrepareSQL("SELECT 1 FROM RDB$DATABASE"), std::runtime_error);
  SqlParams none;
  EXPECT_THROW(config.Open("SELECT 1 FROM CONFIG", none), std::runtime_error);
}

}  // namespace
}  // namespace navro::test
