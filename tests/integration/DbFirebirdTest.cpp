// Firebird databases of older installs keep texts in WIN1252: the UTF8
// connection must read and write them as UTF-8, blobs included.
#include "TestDatabase.h"

namespace navro::test {
namespace {

class FirebirdCharsetTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (engine() != Engine::Firebird) GTEST_SKIP() << "Firebird runs only";
  }
};

TEST_F(FirebirdCharsetTest, Win1252ColumnsAreTransliterated) {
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

}  // namespace
}  // namespace navro::test
