// Database creation and scripts.
#include "Platform/Db/Setup.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using SetupTest = DatabaseTest;

// The encoding is checked through each engine's own catalogue. Firebird also checks the page size
// the new database reports.
TEST_F(SetupTest, NewDatabasesUseUtf8) {
  auto conn = database().connect();
  db::DataSet ds = conn->open(engine() == Engine::Firebird
                                  ? "SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CS FROM RDB$DATABASE"
                                  : "SELECT pg_encoding_to_char(encoding) AS CS FROM pg_database"
                                    " WHERE datname = current_database()");
  EXPECT_EQ(ds["CS"], db::Value(std::string("UTF8")));
  if (engine() == Engine::Firebird) {
    EXPECT_EQ(conn->open("SELECT MON$PAGE_SIZE AS PS FROM MON$DATABASE")["PS"], db::Value(std::int64_t{8192}));
  }
}

TEST_F(SetupTest, CreatingAnExistingDatabaseFails) {
  // The test database already exists, so creating it again from the same params must throw
  // DbError.
  EXPECT_THROW(db::CreateDatabase(database().params()), db::DbError);
}

TEST_F(SetupTest, ScriptsRunStatementByStatement) {
  auto conn = database().connect();
  db::RunScript(*conn,
                "-- a table; and its rows\n"
                "CREATE TABLE SCRIPT (ID INTEGER, TXT VARCHAR(20));\n"
                "INSERT INTO SCRIPT VALUES (1, 'a;b');  /* ; */\n"
                "INSERT INTO SCRIPT VALUES (2, 'it''s');\n");
  db::DataSet ds = conn->open("SELECT TXT FROM SCRIPT ORDER BY ID");
  ASSERT_EQ(ds.rowCount(), 2u);
  EXPECT_EQ(ds["TXT"], db::Value(std::string("a;b")));

  try {
    // The last statement has no trailing semicolon and must still count as a statement.
    db::RunScript(*conn, "INSERT INTO SCRIPT VALUES (3, 'c');\nINSERT INTO NADA VALUES (1);\nINSERT INTO SCRIPT VALUES (4, 'd')");
    FAIL() << "the second statement fails";
  } catch (const db::DbError& e) {
    // The message must begin with the 1-based number of the failing statement.
    EXPECT_EQ(std::string(e.what()).rfind("Comando 2 do script: ", 0), 0u) << e.what();
  }
  // Three rows: the two from the first script plus statement 1 of the second. Statement 3 never
  // ran, and statement 1 stayed committed after the failure.
  EXPECT_EQ(conn->open("SELECT TXT FROM SCRIPT").rowCount(), 3u);  // stopped at the failure
  conn->execute("DROP TABLE SCRIPT");
}

}  // namespace
}  // namespace navro::test
