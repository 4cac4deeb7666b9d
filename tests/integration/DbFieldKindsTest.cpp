// Every field kind written through parameters and read back, per engine and driver.
#include <string>

#include "DbDriverParam.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::Date;
using db::DateTime;
using db::FieldKind;
using db::Query;
using db::Time;
using db::Value;

// Fixture giving each test a fresh KINDS table, suffixed for the ODBC driver, with one column per
// field kind. SetUp creates it and TearDown drops it, so every test starts from an empty table and
// inserts and reads back its own single row.
class FieldKindsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // When the base SetUp skipped (ODBC on an engine other than PostgreSQL) or failed, conn_ stays
    // null, and TearDown then drops nothing.
    if (IsSkipped() || HasFatalFailure()) return;
    conn_ = connect();
    // Firebird has no TEXT or BYTEA types, so the long text and binary columns become BLOB
    // sub-types there, while the same column names and order are kept for the kind checks below.
    const bool fb = engine() == Engine::Firebird;
    conn_->execute("CREATE TABLE " + table("KINDS") +
                   " (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), SIGLA CHAR(5), PEQ SMALLINT,"
                   " MEDIO INTEGER, GRANDE BIGINT, VALOR NUMERIC(15,2), TAXA DOUBLE PRECISION, DIA DATE,"
                   " HORA TIME, MOMENTO TIMESTAMP, OBS " +
                   std::string(fb ? "BLOB SUB_TYPE TEXT" : "TEXT") + ", FOTO " +
                   (fb ? "BLOB SUB_TYPE BINARY" : "BYTEA") + ", ATIVO BOOLEAN)");
  }
  void TearDown() override {
    // Dropping the table matters because both drivers' runs share the database: a leftover KINDS
    // table would make the next SetUp's CREATE TABLE fail.
    if (conn_) conn_->execute("DROP TABLE " + table("KINDS"));
  }

  Query insert(std::int64_t id) const {
    Query q("INSERT INTO " + table("KINDS") +
            " (ID, NOME, SIGLA, PEQ, MEDIO, GRANDE, VALOR, TAXA, DIA, HORA, MOMENTO, OBS, FOTO, ATIVO)"
            " VALUES (:ID, :NOME, :SIGLA, :PEQ, :MEDIO, :GRANDE, :VALOR, :TAXA, :DIA, :HORA, :MOMENTO,"
            " :OBS, :FOTO, :ATIVO)");
    q.bind("id", id);
    return q;
  }

  std::unique_ptr<db::Connection> conn_;
};

std::string AllBytes() {
  std::string s;
  // Each byte value 0 to 255 appears twice, 512 bytes in all, so the binary column must carry NUL
  // and high bytes unchanged.
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s + s;
}

TEST_P(FieldKindsTest, ValuesOfEveryKindRoundTrip) {
  // Accented letters, an em dash, a four-byte UTF-8 character and both kinds of quote must all
  // pass through parameters with no escaping.
  const std::string name = "São Paulo — ação ✓ 𝄞 'aspas' \"duplas\"";
  std::string longText;
  for (int i = 0; i < 40000; ++i) longText += "ç";  // 80000 bytes: several blob segments and reads
  const std::string bytes = AllBytes();

  Query q = insert(1);
  // PEQ and MEDIO take the ends of the SMALLINT and INTEGER ranges. GRANDE is one below -2^53,
  // which a trip through a double would round, so it checks that 64-bit integers stay exact.
  // 2024-02-29 is a leap day.
  q.bind("NOME", name)
      .bind("SIGLA", std::string("AB"))
      .bind("PEQ", std::int64_t{-32768})
      .bind("MEDIO", std::int64_t{2147483647})
      .bind("GRANDE", std::int64_t{-9007199254740993})
      .bind("VALOR", 1234567890123.45)
      .bind("TAXA", 0.1)
      .bind("DIA", Date{2024, 2, 29})
      .bind("HORA", Time{23, 59, 58, 0})
      .bind("MOMENTO", DateTime{{1999, 12, 31}, {14, 30, 15, 250}})
      .bind("OBS", longText)
      .bind("FOTO", bytes)
      .bind("ATIVO", true);
  EXPECT_EQ(conn_->execute(q), 1);

  DataSet ds = conn_->open("SELECT * FROM " + table("KINDS"));
  ASSERT_EQ(ds.rowCount(), 1u);
  // Expected names and kinds follow the CREATE TABLE order. NUMERIC(15,2) reports FmtBCD, and the
  // three integer widths keep distinct kinds even though each reads back as an int64 Value.
  const std::vector<std::pair<const char*, FieldKind>> kinds = {
      {"ID", FieldKind::Integer},    {"NOME", FieldKind::Text},   {"SIGLA", FieldKind::Text},
      {"PEQ", FieldKind::SmallInt},  {"MEDIO", FieldKind::Integer}, {"GRANDE", FieldKind::LargeInt},
      {"VALOR", FieldKind::FmtBCD},  {"TAXA", FieldKind::Float},   {"DIA", FieldKind::Date},
      {"HORA", FieldKind::Time},     {"MOMENTO", FieldKind::DateTime}, {"OBS", FieldKind::Memo},
      {"FOTO", FieldKind::Blob},     {"ATIVO", FieldKind::Boolean}};
  ASSERT_EQ(ds.fields().size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(ds.fields()[i].name, kinds[i].first);
    EXPECT_EQ(ds.fields()[i].kind, kinds[i].second) << kinds[i].first;
  }
  // Field 1 is NOME, whose size reports its VARCHAR(60) length.
  EXPECT_EQ(ds.fields()[1].size, 60);

  EXPECT_EQ(ds["ID"], Value(std::int64_t{1}));
  EXPECT_EQ(ds["NOME"], Value(name));
  EXPECT_EQ(ds["SIGLA"], Value(std::string("AB")));  // CHAR padding removed
  EXPECT_EQ(ds["PEQ"], Value(std::int64_t{-32768}));
  EXPECT_EQ(ds["MEDIO"], Value(std::int64_t{2147483647}));
  EXPECT_EQ(ds["GRANDE"], Value(std::int64_t{-9007199254740993}));
  EXPECT_EQ(ds["VALOR"], Value(1234567890123.45));
  EXPECT_EQ(ds["TAXA"], Value(0.1));
  EXPECT_EQ(ds["DIA"], Value(Date{2024, 2, 29}));
  EXPECT_EQ(ds["HORA"], Value(Time{23, 59, 58, 0}));
  EXPECT_EQ(ds["MOMENTO"], Value(DateTime{{1999, 12, 31}, {14, 30, 15, 250}}));
  EXPECT_EQ(ds["OBS"], Value(longText));
  EXPECT_EQ(ds["FOTO"], Value(bytes));
  EXPECT_EQ(ds["ATIVO"], Value(true));
}

TEST_P(FieldKindsTest, NullsRoundTripInEveryKind) {
  Query q = insert(2);
  for (const char* col : {"NOME", "SIGLA", "PEQ", "MEDIO", "GRANDE", "VALOR", "TAXA", "DIA", "HORA", "MOMENTO", "OBS",
                          "FOTO", "ATIVO"})
    q.bind(col, Value{});
  conn_->execute(q);
  DataSet ds = conn_->open("SELECT * FROM " + table("KINDS"));
  ASSERT_EQ(ds.rowCount(), 1u);
  // The index starts at 1 to skip ID, which is NOT NULL and holds 2; every other column must read
  // back as null.
  for (std::size_t i = 1; i < ds.fields().size(); ++i) EXPECT_TRUE(db::IsNull(ds.value(i))) << ds.fields()[i].name;
}

TEST_P(FieldKindsTest, ParametersAreConvertedToTheColumnsTypes) {
  // Values of another kind than the column: what in-memory rows loaded from
  // JSON may hold.
  Query q = insert(3);
  // Expected results: the integer 42 into VARCHAR reads "42", true into CHAR reads "1", integers
  // into NUMERIC and DOUBLE read 7.0 and 3.0, a Date into TIMESTAMP gains midnight, and 0 into
  // BOOLEAN reads false.
  q.bind("NOME", std::int64_t{42})
      .bind("SIGLA", true)
      .bind("PEQ", Value{})
      .bind("MEDIO", Value{})
      .bind("GRANDE", Value{})
      .bind("VALOR", std::int64_t{7})
      .bind("TAXA", std::int64_t{3})
      .bind("DIA", Value{})
      .bind("HORA", Value{})
      .bind("MOMENTO", Date{2024, 3, 5})
      .bind("OBS", std::string("texto em blob"))
      .bind("FOTO", std::string("ABC"))
      .bind("ATIVO", std::int64_t{0});
  conn_->execute(q);
  DataSet ds = conn_->open("SELECT NOME, SIGLA, VALOR, TAXA, MOMENTO, OBS, FOTO, ATIVO FROM " + table("KINDS"));
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds["NOME"], Value(std::string("42")));
  EXPECT_EQ(ds["SIGLA"], Value(std::string("1")));
  EXPECT_EQ(ds["VALOR"], Value(7.0));
  EXPECT_EQ(ds["TAXA"], Value(3.0));
  EXPECT_EQ(ds["MOMENTO"], Value(DateTime{{2024, 3, 5}, {0, 0, 0, 0}}));
  EXPECT_EQ(ds["OBS"], Value(std::string("texto em blob")));
  EXPECT_EQ(ds["FOTO"], Value(std::string("ABC")));
  EXPECT_EQ(ds["ATIVO"], Value(false));
}

TEST_P(FieldKindsTest, ColumnLabelsAndExpressionsKeepTheirNames) {
  conn_->execute(insert(4).bind("NOME", std::string("x")).bind("SIGLA", Value{}).bind("PEQ", Value{})
                     .bind("MEDIO", std::int64_t{5}).bind("GRANDE", Value{}).bind("VALOR", 2.5)
                     .bind("TAXA", Value{}).bind("DIA", Value{}).bind("HORA", Value{}).bind("MOMENTO", Value{})
                     .bind("OBS", Value{}).bind("FOTO", Value{}).bind("ATIVO", Value{}));
  // The lowercase alias "descricao" comes back upper-cased, and the computed K.MEDIO * 2 keeps its
  // alias. With MEDIO bound to 5, DOBRO is 10.
  Query q("SELECT K.NOME AS descricao, K.MEDIO * 2 AS DOBRO, K.VALOR AS PRECO FROM " + table("KINDS") +
          " K WHERE K.ID = :id");
  DataSet ds = conn_->open(q.bind("ID", std::int64_t{4}));
  ASSERT_EQ(ds.rowCount(), 1u);
  ASSERT_EQ(ds.fields().size(), 3u);
  EXPECT_EQ(ds.fields()[0].name, "DESCRICAO");
  EXPECT_EQ(ds.fields()[1].name, "DOBRO");
  EXPECT_EQ(ds.fields()[2].name, "PRECO");
  EXPECT_EQ(ds["DESCRICAO"], Value(std::string("x")));
  EXPECT_EQ(ds["DOBRO"], Value(std::int64_t{10}));
  EXPECT_EQ(ds["PRECO"], Value(2.5));
}

// Round trips cannot tell a value that is written and read back equally wrong:
// here the database's own literals are the reference.
TEST_P(FieldKindsTest, DatesAndNumbersMeanTheSameToTheDatabase) {
  // This all-null row exists only so that the SELECT from the table yields exactly one row to
  // carry the literals.
  conn_->execute(insert(5).bind("NOME", Value{}).bind("SIGLA", Value{}).bind("PEQ", Value{}).bind("MEDIO", Value{})
                     .bind("GRANDE", Value{}).bind("VALOR", Value{}).bind("TAXA", Value{}).bind("DIA", Value{})
                     .bind("HORA", Value{}).bind("MOMENTO", Value{}).bind("OBS", Value{}).bind("FOTO", Value{})
                     .bind("ATIVO", Value{}));
  // The early ANTIGA date checks that dates far from the present decode the same way. The
  // timestamp's ".250" fraction maps to the last DateTime field, 250.
  DataSet ds = conn_->open("SELECT CAST('2024-02-29' AS DATE) AS D, CAST('1858-11-16' AS DATE) AS ANTIGA,"
                           " CAST('23:59:58' AS TIME) AS T, CAST('1999-12-31 14:30:15.250' AS TIMESTAMP) AS M,"
                           " CAST(-12.34 AS NUMERIC(15,2)) AS N FROM " + table("KINDS") + " WHERE ID = 5");
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds["D"], Value(Date{2024, 2, 29}));
  EXPECT_EQ(ds["ANTIGA"], Value(Date{1858, 11, 16}));
  EXPECT_EQ(ds["T"], Value(Time{23, 59, 58, 0}));
  EXPECT_EQ(ds["M"], Value(DateTime{{1999, 12, 31}, {14, 30, 15, 250}}));
  EXPECT_EQ(ds["N"], Value(-12.34));

  // Row 5 comes back only if every bound parameter equals the database's own literal. One count of
  // 1 therefore confirms all four encodings at once, and any mismatch yields zero rows.
  Query q("SELECT ID FROM " + table("KINDS") +
          " WHERE ID = 5 AND CAST(:D AS DATE) = CAST('2024-02-29' AS DATE)"
          " AND CAST(:ANTIGA AS DATE) = CAST('1858-11-16' AS DATE)"
          " AND CAST(:M AS TIMESTAMP) = CAST('1999-12-31 14:30:15' AS TIMESTAMP)"
          " AND CAST(:T AS TIME) = CAST('07:08:09' AS TIME)");
  q.bind("D", Date{2024, 2, 29})
      .bind("ANTIGA", Date{1858, 11, 16})
      .bind("M", DateTime{{1999, 12, 31}, {14, 30, 15, 0}})
      .bind("T", Time{7, 8, 9, 0});
  EXPECT_EQ(conn_->open(q).rowCount(), 1u);

  // An impossible date is refused before it reaches the database.
  EXPECT_THROW(conn_->open(Query("SELECT ID FROM " + table("KINDS") + " WHERE CAST(:D AS DATE) IS NULL")
                               .bind("D", Date{2023, 2, 29})),
               db::DbError);
}

// Each test runs once per driver; DriverTest skips the ODBC run unless the engine is PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Drivers, FieldKindsTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
