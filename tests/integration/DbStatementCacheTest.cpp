// Statements with bound values are kept prepared per connection: repeated,
// after failures and rollbacks, past the cache's size, and after DDL.
#include <string>

#include "DbDriverParam.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::DbError;
using db::Query;
using db::Value;

class StatementCacheTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn_ = connect();
    conn_->execute("CREATE TABLE " + table("CACHE") + " (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    for (int i = 1; i <= 5; ++i) insert(*conn_, i);
  }
  void TearDown() override {
    if (conn_) conn_->execute("DROP TABLE " + table("CACHE"));
  }

  void insert(db::Connection& conn, std::int64_t id) {
    conn.execute(Query("INSERT INTO " + table("CACHE") + " (ID, NOME) VALUES (:ID, :NOME)")
                     .bind("ID", id)
                     .bind("NOME", "item " + std::to_string(id)));
  }
  // The name of row `id` by a statement with one bound value; null when absent.
  Value nameOf(db::Connection& conn, std::int64_t id, const std::string& comment = "") {
    DataSet ds = conn.open(
        Query("SELECT NOME FROM " + table("CACHE") + " WHERE ID = :ID" + comment).bind("ID", id));
    return ds.empty() ? Value() : ds["NOME"];
  }
  std::size_t count() { return conn_->open("SELECT ID FROM " + table("CACHE")).rowCount(); }

  std::unique_ptr<db::Connection> conn_;
};

TEST_P(StatementCacheTest, RepeatedStatementsGiveTheSameResults) {
  for (int round = 0; round < 3; ++round)
    for (std::int64_t id = 0; id <= 6; ++id)
      EXPECT_EQ(nameOf(*conn_, id), id >= 1 && id <= 5 ? Value("item " + std::to_string(id)) : Value()) << id;

  // More distinct statements than a connection keeps; the first ones again.
  for (int n = 0; n < 300; ++n)
    ASSERT_EQ(nameOf(*conn_, 1 + n % 5, " /* " + std::to_string(n) + " */"), Value("item " + std::to_string(1 + n % 5)));
  for (int n = 0; n < 5; ++n) EXPECT_EQ(nameOf(*conn_, 2, " /* " + std::to_string(n) + " */"), Value("item 2"));

  if (engine() == Engine::Postgres && GetParam() == Driver::Native) {
    // The statements it no longer keeps are released on the server.
    DataSet prepared = conn_->open("SELECT COUNT(*) AS N FROM pg_prepared_statements");
    EXPECT_LE(std::get<std::int64_t>(prepared["N"]), 260);
  }
}

TEST_P(StatementCacheTest, KeptStatementsSurviveFailuresAndRollbacks) {
  // A duplicate key, then the same statement with a new one.
  EXPECT_THROW(insert(*conn_, 1), DbError);
  insert(*conn_, 6);
  // A value that the parameter's type refuses, then one it takes.
  const std::string byText = "SELECT NOME FROM " + table("CACHE") + " WHERE ID = :ID";
  EXPECT_THROW(conn_->open(Query(byText).bind("ID", std::string("abc"))), DbError);
  EXPECT_EQ(conn_->open(Query(byText).bind("ID", std::string("6")))["NOME"], Value(std::string("item 6")));

  // First prepared inside a transaction that is rolled back.
  conn_->startTransaction();
  insert(*conn_, 7);
  EXPECT_EQ(nameOf(*conn_, 7, " AND 1 = 1"), Value(std::string("item 7")));
  conn_->rollback();
  EXPECT_EQ(nameOf(*conn_, 7, " AND 1 = 1"), Value());
  insert(*conn_, 7);
  EXPECT_EQ(nameOf(*conn_, 7, " AND 1 = 1"), Value(std::string("item 7")));

  // A failure that ends a transaction.
  conn_->startTransaction();
  EXPECT_THROW(insert(*conn_, 7), DbError);
  conn_->rollback();
  insert(*conn_, 8);
  EXPECT_EQ(count(), 8u);
  EXPECT_TRUE(conn_->healthy());
}

TEST_P(StatementCacheTest, StatementsFollowTheTableAfterItIsAltered) {
  const std::string all = "SELECT * FROM " + table("CACHE") + " WHERE ID = :ID";
  EXPECT_EQ(conn_->open(Query(all).bind("ID", std::int64_t{1})).fields().size(), 2u);

  // Altered by this connection.
  conn_->execute("ALTER TABLE " + table("CACHE") + " ADD EXTRA INTEGER");
  DataSet ds = conn_->open(Query(all).bind("ID", std::int64_t{1}));
  ASSERT_EQ(ds.fields().size(), 3u);
  EXPECT_EQ(ds.fields()[2].name, "EXTRA");

  // Altered by another connection, seen once this one has been idle (back in its pool).
  auto other = connect();
  other->execute("ALTER TABLE " + table("CACHE") + " ADD OUTRA INTEGER");
  conn_->idle();
  ds = conn_->open(Query(all).bind("ID", std::int64_t{1}));
  ASSERT_EQ(ds.fields().size(), 4u);
  EXPECT_EQ(ds.fields()[3].name, "OUTRA");
  EXPECT_EQ(ds["NOME"], Value(std::string("item 1")));

  if (engine() == Engine::Postgres && GetParam() == Driver::Native) {
    // Inside a transaction the stale statement fails (the transaction is
    // aborted, nothing may run again); after the rollback it works again.
    other->execute("ALTER TABLE " + table("CACHE") + " ADD MAIS INTEGER");
    conn_->startTransaction();
    EXPECT_THROW(conn_->open(Query(all).bind("ID", std::int64_t{1})), DbError);
    conn_->rollback();
    EXPECT_EQ(conn_->open(Query(all).bind("ID", std::int64_t{1})).fields().size(), 5u);
  }
}

// The pool lets a connection go idle between requests: then it holds no
// table against DDL of other connections, whatever it ran before.
TEST_P(StatementCacheTest, IdleConnectionsLeaveTablesFreeForDdl) {
  auto other = connect();
  other->execute("CREATE TABLE " + table("TEMPORARIA") + " (ID INTEGER)");
  other->execute(Query("INSERT INTO " + table("TEMPORARIA") + " (ID) VALUES (:ID)").bind("ID", std::int64_t{1}));
  EXPECT_EQ(conn_->open(Query("SELECT ID FROM " + table("TEMPORARIA") + " WHERE ID = :ID").bind("ID", std::int64_t{1}))
                .rowCount(),
            1u);
  conn_->idle();
  other->idle();
  other->execute("DROP TABLE " + table("TEMPORARIA"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, StatementCacheTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
