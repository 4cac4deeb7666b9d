// Parameters take the type the database gives them: text values compared
// with numeric columns, texts longer than their column, untyped parameters.
#include <string>

#include "DbDriverParam.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::DbError;
using db::Query;
using db::Value;

// Each instance runs on one driver. Every case starts from a single row: ID 5, VALOR 5, NOME
// 'cinco', SIGLA 'CI'. NOME holds at most 5 characters and SIGLA at most 2.
class ParameterTypesTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn_ = connect();
    conn_->execute("CREATE TABLE " + table("CODIGOS") +
                   " (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(10,2), NOME VARCHAR(5), SIGLA CHAR(2))");
    conn_->execute("INSERT INTO " + table("CODIGOS") + " (ID, VALOR, NOME, SIGLA) VALUES (5, 5, 'cinco', 'CI')");
  }
  void TearDown() override {
    // Only drops the table when SetUp got as far as connecting; skipped runs leave conn_ empty.
    if (conn_) conn_->execute("DROP TABLE " + table("CODIGOS"));
  }

  std::size_t matches(const std::string& condition, const std::string& text) {
    return conn_->open(Query("SELECT ID FROM " + table("CODIGOS") + " WHERE " + condition).bind("V", text)).rowCount();
  }

  // Shared by every step of a test, so a failed statement here must not spoil the ones after it.
  std::unique_ptr<db::Connection> conn_;
};

// One WHERE condition, the text bound to :V, and how many rows it must find.
struct MatchCase {
  const char* condition;
  std::string text;
  std::size_t rows;
};

TEST_P(ParameterTypesTest, TextValuesAreReadAsTheTypeTheStatementGivesThem) {
  const std::string longText = "cinco e mais";
  const std::string wideCharacters = "çççççç";  // 6 characters in 12 bytes: longer than NOME
  // "0005" and "5.00" match only if the text is read as a number, the type of ID and VALOR.
  // Compared as text, they would find nothing.
  const MatchCase cases[] = {
      {"ID = :V", "5", 1},
      {"ID = :V", "0005", 1},
      {"ID = :V", "6", 0},
      {"VALOR = :V", "5", 1},
      {"VALOR = :V", "5.00", 1},
      {"ID = :V OR VALOR = :V", "5", 1},
      {"NOME = :V", "cinco", 1},
      // A text longer than the column matches nothing; it is no error.
      {"NOME = :V", longText, 0},
      {"NOME = :V", wideCharacters, 0},
      {"NOME = :V", std::string(8000, 'x'), 0},
      {"NOME LIKE :V", longText + "%", 0},
      {"SIGLA = :V", "CIX", 0},
      {"SIGLA = :V AND ID = :ID", "CI", 1},
      // The same statement again with a value that fits.
      {"NOME = :V", "cinco", 1},
  };
  for (const MatchCase& c : cases) {
    Query q("SELECT ID FROM " + table("CODIGOS") + " WHERE " + c.condition);
    // ID is bound for every case, though only one condition uses :ID. Statements without :ID must
    // accept the unused binding.
    q.bind("V", c.text).bind("ID", std::string("5"));
    // An error becomes a failure for that case, so the remaining cases still run. The substr keeps
    // the 8000-character text out of the message.
    try {
      EXPECT_EQ(conn_->open(q).rowCount(), c.rows) << c.condition << " with " << c.text.substr(0, 20);
    } catch (const DbError& e) {
      ADD_FAILURE() << c.condition << " with " << c.text.substr(0, 20) << ": " << e.what();
    }
  }
  // Over-long texts and repeated statements must not leave the connection broken.
  EXPECT_TRUE(conn_->healthy());
}

TEST_P(ParameterTypesTest, TextsAreStoredAsTheColumnsTypeAndTooLongOnesFail) {
  // All three values are texts. "7.25" is stored as NUMERIC(10,2) and read back below as the
  // double 7.25.
  conn_->execute(Query("INSERT INTO " + table("CODIGOS") + " (ID, VALOR, NOME) VALUES (:ID, :VALOR, :NOME)")
                     .bind("ID", std::string("7"))
                     .bind("VALOR", std::string("7.25"))
                     .bind("NOME", std::string("sete")));
  DataSet ds = conn_->open(Query("SELECT VALOR, NOME FROM " + table("CODIGOS") + " WHERE ID = :ID").bind("ID", std::string("7")));
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds["VALOR"], Value(7.25));
  EXPECT_EQ(ds["NOME"], Value(std::string("sete")));

  // A text longer than its column is refused by the database, as it would be
  // written in the statement; nothing is stored.
  const std::string insert = "INSERT INTO " + table("CODIGOS") + " (ID, NOME) VALUES (:ID, :NOME)";
  // "oito e mais" has 11 characters for a VARCHAR(5) column, so the insert fails. The update below
  // fails for the same reason.
  EXPECT_THROW(conn_->execute(Query(insert).bind("ID", std::int64_t{8}).bind("NOME", std::string("oito e mais"))),
               DbError);
  EXPECT_THROW(conn_->execute(Query("UPDATE " + table("CODIGOS") + " SET NOME = :NOME WHERE ID = 5")
                                  .bind("NOME", std::string("cinco e mais"))),
               DbError);
  // Both refused statements left row 8 absent and row 5 unchanged.
  EXPECT_EQ(conn_->open("SELECT ID FROM " + table("CODIGOS") + " WHERE ID = 8").rowCount(), 0u);
  EXPECT_EQ(conn_->open("SELECT NOME FROM " + table("CODIGOS") + " WHERE ID = 5")["NOME"], Value(std::string("cinco")));
  // The statement still takes a value that fits.
  conn_->execute(Query(insert).bind("ID", std::int64_t{8}).bind("NOME", std::string("oito")));
  EXPECT_EQ(conn_->open("SELECT ID FROM " + table("CODIGOS") + " WHERE ID = 8").rowCount(), 1u);
}

TEST_P(ParameterTypesTest, ParametersWithoutTypeTakeText) {
  // Firebird needs a FROM clause, and RDB$DATABASE provides a single row.
  const std::string sql = engine() == Engine::Firebird ? "SELECT :P AS P FROM RDB$DATABASE" : "SELECT :P AS P";
  // The empty string must come back as empty text, not as null. "ação" checks multibyte
  // characters.
  for (const std::string text : {"abc", "", "ação"}) {
    DataSet ds = conn_->open(Query(sql).bind("P", text));
    ASSERT_EQ(ds.rowCount(), 1u);
    EXPECT_EQ(ds["P"], Value(text));
  }
  // A null bound without a type is returned as null.
  EXPECT_EQ(conn_->open(Query(sql).bind("P", Value()))["P"], Value());
}

// Runs every test once with the native driver and once with ODBC, named by DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, ParameterTypesTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
