// Paging, parameters and errors of single statements, per engine and driver.
#include <string>

#include "DbDriverParam.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::DbError;
using db::Query;
using db::Value;

// Each instance runs on one driver against ITENS, which holds ids 1 to 10 named "item 1" to "item
// 10".
class StatementsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn_ = connect();
    conn_->execute("CREATE TABLE " + table("ITENS") + " (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    for (int i = 1; i <= 10; ++i)
      conn_->execute(Query("INSERT INTO " + table("ITENS") + " (ID, NOME) VALUES (:ID, :NOME)")
                         .bind("ID", std::int64_t{i})
                         .bind("NOME", "item " + std::to_string(i)));
  }
  void TearDown() override {
    if (conn_) conn_->execute("DROP TABLE " + table("ITENS"));
  }

  // Paging is set through the Query's skip and maxRows fields, not in the SQL; -1 as maxRows means
  // no limit. Returns the ids of the page in order.
  std::vector<std::int64_t> ids(std::int64_t skip, std::int64_t maxRows) {
    Query q("SELECT ID, NOME FROM " + table("ITENS") + " ORDER BY ID");
    q.skip = skip;
    q.maxRows = maxRows;
    DataSet ds = conn_->open(q);
    EXPECT_EQ(ds.fields().size(), 2u);  // described even when no row is in the page
    std::vector<std::int64_t> out;
    // Walks the result with first/next until eof. Each ID is read as int64, and std::get throws if
    // the driver returns another type.
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(std::get<std::int64_t>(ds["ID"]));
    return out;
  }

  std::unique_ptr<db::Connection> conn_;
};

TEST_P(StatementsTest, PagingSkipsAndLimitsWithoutChangingTheSql) {
  using V = std::vector<std::int64_t>;
  EXPECT_EQ(ids(0, -1), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(ids(3, 4), (V{4, 5, 6, 7}));
  // Skip 8 with a limit of 4 leaves only 9 and 10, because the table ends first.
  EXPECT_EQ(ids(8, 4), (V{9, 10}));
  // Skipping all 10 rows gives an empty page, not an error.
  EXPECT_EQ(ids(10, 4), V{});
  EXPECT_EQ(ids(0, 0), V{});            // a page of no rows
  EXPECT_EQ(ids(-300, 2), (V{1, 2}));   // a negative skip (page 0) skips nothing
  // The connection is at rest after a page that left rows unread.
  EXPECT_EQ(ids(0, 1), (V{1}));
}

TEST_P(StatementsTest, ExecuteReportsAffectedRows) {
  // IDs 8, 9 and 10 match, so three rows are affected. A WHERE clause that matches nothing reports
  // 0.
  EXPECT_EQ(conn_->execute("UPDATE " + table("ITENS") + " SET NOME = 'x' WHERE ID > 7"), 3);
  EXPECT_EQ(conn_->execute("DELETE FROM " + table("ITENS") + " WHERE ID = 99"), 0);
}

TEST_P(StatementsTest, OpenReturnsTheRowsOfAnyStatement) {
  // With RETURNING, open gives back the inserted row as a result set.
  DataSet ds = conn_->open(Query("INSERT INTO " + table("ITENS") + " (ID, NOME) VALUES (:ID, 'novo') RETURNING ID, NOME")
                               .bind("ID", std::int64_t{11}));
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds["ID"], Value(std::int64_t{11}));
  EXPECT_EQ(ds["NOME"], Value(std::string("novo")));

  // A statement without a result gives a DataSet with no fields and no rows. The update is still
  // applied, as the next check shows.
  DataSet none = conn_->open("UPDATE " + table("ITENS") + " SET NOME = 'y' WHERE ID = 11");
  EXPECT_TRUE(none.fields().empty());
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(conn_->open("SELECT NOME FROM " + table("ITENS") + " WHERE ID = 11")["NOME"], Value(std::string("y")));
}

TEST_P(StatementsTest, ParametersAreNeverSqlText) {
  // The text closes a quote and appends a DELETE. It is cut to 20 characters so that it fits
  // NOME's VARCHAR(20) and is stored as plain text.
  const std::string hostile = "x'); DELETE FROM " + table("ITENS") + "; --";
  // The names are bound in lower case while the SQL uses :N and :ID. This only works if names
  // match regardless of case.
  conn_->execute(Query("UPDATE " + table("ITENS") + " SET NOME = :N WHERE ID = :ID")
                     .bind("n", hostile.substr(0, 20))
                     .bind("id", std::int64_t{1}));
  DataSet ds = conn_->open(Query("SELECT NOME FROM " + table("ITENS") + " WHERE ID = :ID").bind("ID", std::int64_t{1}));
  EXPECT_EQ(ds["NOME"], Value(hostile.substr(0, 20)));
  // All 10 rows remain, so none of the bound text ran as SQL.
  EXPECT_EQ(conn_->open("SELECT ID FROM " + table("ITENS")).rowCount(), 10u);
}

TEST_P(StatementsTest, QuotedColonsAndCommentsAreNotParameters) {
  // None of the colons here is a parameter: :X is in a block comment, ':NOME' in a literal and :Y
  // in a line comment. The query must run with nothing bound.
  DataSet ds = conn_->open("SELECT ID, '12:30:00' AS HORA /* :X */ FROM " + table("ITENS") +
                           " WHERE NOME <> ':NOME' -- :Y\n ORDER BY ID");
  EXPECT_EQ(ds.rowCount(), 10u);
  EXPECT_EQ(ds["HORA"], Value(std::string("12:30:00")));
}

TEST_P(StatementsTest, ErrorsCarryTheDatabaseMessageAndLeaveTheConnectionUsable) {
  try {
    conn_->open("SELECT * FROM NAO_EXISTE");
    FAIL() << "expected an error";
  } catch (const DbError& e) {
    std::string message = e.what();
    // Upper-casing makes the check hold whatever case the engine reports the table name in.
    for (auto& c : message) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(message.find("NAO_EXISTE"), std::string::npos) << e.what();
    EXPECT_FALSE(e.connectionLost());
    EXPECT_FALSE(e.duplicateKey());
  }
  EXPECT_TRUE(conn_->healthy());
  EXPECT_EQ(conn_->open("SELECT ID FROM " + table("ITENS")).rowCount(), 10u);

  // A parameter in the SQL with no bound value is an error, and so is text inserted into an
  // INTEGER column. Neither may leave the connection broken.
  EXPECT_THROW(conn_->open(Query("SELECT ID FROM " + table("ITENS") + " WHERE ID = :FALTA")), DbError);
  EXPECT_THROW(conn_->execute("INSERT INTO " + table("ITENS") + " (ID) VALUES ('abc')"), DbError);
  EXPECT_TRUE(conn_->healthy());
}

// ID 1 already exists, so the insert breaks the primary key. The error must be flagged as a
// duplicate key, not as a lost connection.
TEST_P(StatementsTest, DuplicateKeysAreFlagged) {
  try {
    conn_->execute("INSERT INTO " + table("ITENS") + " (ID, NOME) VALUES (1, 'de novo')");
    FAIL() << "expected a duplicate key";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.duplicateKey()) << e.what();
    EXPECT_FALSE(e.connectionLost());
  }
  EXPECT_TRUE(conn_->healthy());
  // Automatic commit: the failed statement left nothing open.
  EXPECT_FALSE(conn_->inTransaction());
  // The failed insert added nothing; all 10 rows remain.
  EXPECT_EQ(conn_->open("SELECT ID FROM " + table("ITENS")).rowCount(), 10u);
}

// Runs every test once with the native driver and once with ODBC, named by DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, StatementsTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
