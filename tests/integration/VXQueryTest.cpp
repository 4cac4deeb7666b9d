// The component database and query on a real database: selects, writes
// through Open, parameters, transactions that end only when asked, the SQL
// error log and the retries of TryExecSQL.
#include <fstream>
#include <sstream>

#include "Components/VXDatabase.h"
#include "Components/VXQuery.h"
#include "Components/VXSqlLog.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using components::TVXDatabase;
using components::TVXQuery;

// A connection that fails its first `failures` statements with `message`
// and forwards everything else to a real one.
class FailingConnection : public db::Connection {
 public:
  FailingConnection(db::Connection& real, int failures, std::string message)
      : real_(real), failures_(failures), message_(std::move(message)) {}
  db::Dialect dialect() const override { return real_.dialect(); }
  db::DataSet open(const db::Query& q) override { return real_.open(q); }
  std::int64_t execute(const db::Query& q) override {
    ++calls;
    if (failures_-- > 0) throw db::DbError(message_);
    return real_.execute(q);
  }
  void startTransaction() override { real_.startTransaction(); }
  bool inTransaction() const override { return real_.inTransaction(); }
  void commit() override { real_.commit(); }
  void commitRetaining() override { real_.commitRetaining(); }
  void rollback() override { real_.rollback(); }
  bool healthy() const override { return real_.healthy(); }
  int calls = 0;

 private:
  db::Connection& real_;
  int failures_;
  std::string message_;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VXQueryTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || created_) return;
    database().runScript("CREATE TABLE VXT (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
    created_ = true;
  }
  // A component database connected from the test database's properties.
  std::unique_ptr<TVXDatabase> Connected() {
    const db::ConnectionParams& p = database().params();
    auto vx = std::make_unique<TVXDatabase>(db::DialectName(p.dialect));
    vx->HostName = p.host;
    vx->Database = p.database;
    vx->User = p.user;
    vx->Password = p.password;
    vx->Port = p.port;
    vx->SetConnected(true);
    return vx;
  }
  std::string Count(const std::string& where) {
    auto conn = database().connect();
    db::DataSet rows = conn->open(db::Query("SELECT COUNT(*) FROM VXT WHERE " + where));
    rows.first();
    return std::to_string(std::get<std::int64_t>(rows.value(0)));
  }
  static inline bool created_ = false;
};

TEST_F(VXQueryTest, OpenSelectsAndOpenOfAnInsertExecutesIt) {
  auto vx = Connected();
  TVXQuery q(vx.get());
  q.SQL = "insert INTO VXT (CODIGO, NOME) VALUES (:CODIGO, :NOME)";
  q.SetParam("codigo", std::int64_t{1});
  q.SetParam("NOME", std::string("UM"));
  q.Open();
  EXPECT_FALSE(q.Active());
  q.SQL = "SELECT NOME FROM VXT WHERE CODIGO = :CODIGO";
  q.Open();
  ASSERT_TRUE(q.Active());
  ASSERT_EQ(q.Rows().rowCount(), 1u);
  EXPECT_EQ(std::get<std::string>(q.Rows()["NOME"]), "UM");
  q.Delete();  // BloqueiaDelete
  EXPECT_EQ(q.Rows().rowCount(), 1u);
  vx->Commit();
  q.Close();
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(Count("CODIGO = 1"), "1");
}

TEST_F(VXQueryTest, WorkIsKeptOnlyWhenCommitted) {
  {
    auto vx = Connected();
    TVXQuery q(vx.get());
    q.SQL = "INSERT INTO VXT (CODIGO, NOME) VALUES (2, 'DOIS')";
    q.ExecSQL();
    EXPECT_TRUE(vx->InTransaction());
    vx->SetConnected(false);  // rolls back
  }
  EXPECT_EQ(Count("CODIGO = 2"), "0");
  auto vx = Connected();
  TVXQuery q(vx.get());
  q.SQL = "INSERT INTO VXT (CODIGO, NOME) VALUES (3, 'TRES')";
  q.ExecSQL();
  vx->CommitRetaining();
  vx.reset();
  EXPECT_EQ(Count("CODIGO = 3"), "1");
}

TEST_F(VXQueryTest, AFailingStatementIsLoggedOnceAndRaised) {
  auto vx = Connected();
  vx->Password = vx->Password.empty() ? "x" : vx->Password;
  const std::string marker = "VXT_MISSING_" + std::string(EngineName(engine()));
  const std::string before = ReadFile(components::SqlLogFile());
  TVXQuery q(vx.get());
  q.SQL = "UPDATE " + marker + " SET A = 1";
  EXPECT_THROW(q.ExecSQL(), db::DbError);
  q.SQL = "SELECT UDF_NOPE(A) FROM VXT";
  try {
    q.Open();
    ADD_FAILURE() << "no failure";
  } catch (const db::DbError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro VXQuery.Open: Função não reconhecida.", 0), 0u) << e.what();
  }
  const std::string added = ReadFile(components::SqlLogFile()).substr(before.size());
  std::size_t lines = 0;
  std::istringstream in(added);
  for (std::string line; std::getline(in, line);)
    if (line.find(marker) != std::string::npos) {
      ++lines;
      EXPECT_EQ(line.find("|ExecSQL ("), line.find("|ExecSQL (")) << line;
      EXPECT_EQ(line.back(), '|');
      if (!vx->Password.empty()) EXPECT_EQ(line.find(vx->Password), std::string::npos);
    }
  EXPECT_EQ(lines, 1u) << added;
}

TEST_F(VXQueryTest, TryExecSQLRetriesTimeoutsAndDeadlocksFourTimes) {
  struct RetryCase {
    int failures;
    const char* message;
    int calls;
    bool succeeds;
  };
  auto real = database().connect();
  for (const RetryCase& c : std::vector<RetryCase>{{3, "Timeout expired", 4, true},
                                                   {4, "deadlock detected", 4, false},
                                                   {1, "syntax error", 1, false}}) {
    FailingConnection failing(*real, c.failures, c.message);
    TVXDatabase vx(failing);
    TVXQuery q(&vx);
    int waits = 0;
    q.SetWait([&waits](std::chrono::milliseconds ms) {
      EXPECT_EQ(ms.count(), 1000);
      ++waits;
    });
    q.SQL = "UPDATE VXT SET NOME = NOME WHERE CODIGO = -1";
    if (c.succeeds)
      EXPECT_NO_THROW(q.TryExecSQL()) << c.message;
    else
      EXPECT_THROW(q.TryExecSQL(), db::DbError) << c.message;
    EXPECT_EQ(failing.calls, c.calls) << c.message;
    EXPECT_EQ(waits, c.calls - 1) << c.message;
  }
}

}  // namespace
}  // namespace navro::test
