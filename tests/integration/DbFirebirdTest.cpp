// Firebird specifics: legacy character sets, queries in automatic-commit mode.
#include "TestDatabase.h"

namespace navro::test {
namespace {

class FirebirdTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (engine() != Engine::Firebird) GTEST_SKIP() << "Firebird runs only";
  }
};

// Databases of older installs keep texts in WIN1252: the UTF8 connection must
// read and write them as UTF-8, blobs included.
TEST_F(FirebirdTest, Win1252ColumnsAreTransliterated) {
  auto conn = database().connect();
  conn->execute(
      "CREATE TABLE LEGADO (ID INTEGER, NOME VARCHAR(20) CHARACTER SET WIN1252,"
      " OBS BLOB SUB_TYPE TEXT CHARACTER SET WIN1252, COD CHAR(4) CHARACTER SET WIN1252)");
  const std::string text = "Ação é Ñandú";
  conn->execute(db::Query("INSERT INTO LEGADO (ID, NOME, OBS, COD) VALUES (1, :N, :O, :C)")
                    .bind("N", text)
                    .bind("O", text)
                    .bind("C", std::string("Çã")));
  db::DataSet ds = conn->open("SELECT NOME, OBS, COD, CHAR_LENGTH(NOME) AS TAM FROM LEGADO");
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds["NOME"], db::Value(text));
  EXPECT_EQ(ds["OBS"], db::Value(text));
  EXPECT_EQ(ds["COD"], db::Value(std::string("Çã")));
  EXPECT_EQ(ds["TAM"], db::Value(std::int64_t{12}));
  EXPECT_EQ(ds.fields()[2].size, 4);

  // A character WIN1252 lacks is refused with the database's message.
  EXPECT_THROW(conn->execute(db::Query("UPDATE LEGADO SET NOME = :N").bind("N", std::string("✓"))), db::DbError);
  conn->execute("DROP TABLE LEGADO");
}

// Queries outside a transaction run in a read-only transaction; those that
// turn out to write (a selectable procedure) run again in a write transaction.
TEST_F(FirebirdTest, QueriesThatWriteStillWorkInAutomaticCommitMode) {
  auto conn = database().connect();
  conn->execute("CREATE TABLE CONTADOR (N INTEGER)");
  conn->execute(
      "CREATE PROCEDURE PROXIMO RETURNS (N INTEGER) AS BEGIN"
      " INSERT INTO CONTADOR VALUES (1); SELECT COUNT(*) FROM CONTADOR INTO :N; SUSPEND; END");
  EXPECT_EQ(conn->open("SELECT N FROM PROXIMO")["N"], db::Value(std::int64_t{1}));
  EXPECT_EQ(conn->open("SELECT N FROM PROXIMO")["N"], db::Value(std::int64_t{2}));
  auto other = database().connect();
  EXPECT_EQ(other->open("SELECT COUNT(*) AS N FROM CONTADOR")["N"], db::Value(std::int64_t{2}));

  // A query with a blob parameter creates the blob first: also a write.
  EXPECT_EQ(conn->open(db::Query("SELECT CAST(:B AS BLOB SUB_TYPE TEXT) AS B FROM RDB$DATABASE")
                           .bind("B", std::string("texto")))["B"],
            db::Value(std::string("texto")));

  // Having read a table leaves it free for DDL on another connection.
  other.reset();
  conn->execute("DROP PROCEDURE PROXIMO");
  conn->execute("DROP TABLE CONTADOR");
}

// Each query sees what others committed before it.
TEST_F(FirebirdTest, QueriesSeeTheLatestCommittedRows) {
  auto reader = database().connect();
  auto writer = database().connect();
  writer->execute("CREATE TABLE VISTO (N INTEGER)");
  EXPECT_EQ(reader->open("SELECT N FROM VISTO").rowCount(), 0u);
  writer->execute("INSERT INTO VISTO VALUES (1)");
  EXPECT_EQ(reader->open("SELECT N FROM VISTO").rowCount(), 1u);
  writer->startTransaction();
  writer->execute("INSERT INTO VISTO VALUES (2)");
  EXPECT_EQ(reader->open("SELECT N FROM VISTO").rowCount(), 1u);
  writer->commit();
  EXPECT_EQ(reader->open("SELECT N FROM VISTO").rowCount(), 2u);
  reader.reset();
  writer->execute("DROP TABLE VISTO");
}

}  // namespace
}  // namespace navro::test
