#include <gtest/gtest.h>

#include "Platform/Db/NumberText.h"
#include "Platform/Db/Parameters.h"
#include "Platform/Db/SqlText.h"

namespace navro::db {
namespace {

struct ConvertCase {
  const char* sql;
  PlaceholderStyle style;
  const char* expected;
  std::vector<std::string> names;
};

class ConvertParametersTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertParametersTest, ReplacesOnlyRealParameters) {
  const ConvertCase& c = GetParam();
  ConvertedSql out = ConvertParameters(c.sql, c.style);
  EXPECT_EQ(out.sql, c.expected);
  EXPECT_EQ(out.names, c.names);
  // Each "?" is found where the driver would rewrite it.
  if (c.style == PlaceholderStyle::Question) {
    ASSERT_EQ(out.positions.size(), out.names.size());
    for (std::size_t pos : out.positions) EXPECT_EQ(out.sql.at(pos), '?') << pos;
  }
}

constexpr auto Q = PlaceholderStyle::Question;
constexpr auto N = PlaceholderStyle::Numbered;

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertParametersTest,
    ::testing::Values(
        ConvertCase{"SELECT * FROM CADCOR_001 WHERE COR = :COR", Q, "SELECT * FROM CADCOR_001 WHERE COR = ?", {"COR"}},
        ConvertCase{"INSERT INTO T (A,B) VALUES (:A,\n:b_2)", N, "INSERT INTO T (A,B) VALUES ($1,\n$2)", {"A", "b_2"}},
        // The same name (in any case) reuses its number; "?" repeats it.
        ConvertCase{"WHERE A = :x OR B = :X", N, "WHERE A = $1 OR B = $1", {"x"}},
        ConvertCase{"WHERE A = :x OR B = :X", Q, "WHERE A = ? OR B = ?", {"x", "X"}},
        // Quotes, quoted identifiers and comments keep their colons.
        ConvertCase{"SELECT '12:30:00', ':A' FROM T WHERE C = :C", Q, "SELECT '12:30:00', ':A' FROM T WHERE C = ?",
                    {"C"}},
        ConvertCase{"SELECT 'it''s :no' FROM T WHERE C = :C", Q, "SELECT 'it''s :no' FROM T WHERE C = ?", {"C"}},
        ConvertCase{"SELECT \"A:B\" FROM T", Q, "SELECT \"A:B\" FROM T", {}},
        ConvertCase{"SELECT 1 -- :A\nFROM T /* :B */ WHERE X = :C", Q, "SELECT 1 -- :A\nFROM T /* :B */ WHERE X = ?",
                    {"C"}},
        // Casts, assignments, array slices and a lone colon are not parameters.
        ConvertCase{"SELECT :V::numeric, X::text FROM T", N, "SELECT $1::numeric, X::text FROM T", {"V"}},
        ConvertCase{"SELECT A[1:2], B := 3, ': ' || : FROM T", Q, "SELECT A[1:2], B := 3, ': ' || : FROM T", {}},
        // Firebird's system names keep their "$"; a parameter name may hold one.
        ConvertCase{"SELECT 1 FROM RDB$DATABASE WHERE :P$1 = 1", Q, "SELECT 1 FROM RDB$DATABASE WHERE ? = 1", {"P$1"}},
        // PostgreSQL's dollar-quoted and E'' strings.
        ConvertCase{"SELECT $$ :A $$, $t$ it's :B $t$, :C", N, "SELECT $$ :A $$, $t$ it's :B $t$, $1", {"C"}},
        ConvertCase{"SELECT E'\\' :A', :B", N, "SELECT E'\\' :A', $1", {"B"}},
        // An unclosed quote runs to the end; nothing inside is a parameter.
        ConvertCase{"SELECT 'abc :A", Q, "SELECT 'abc :A", {}},
        ConvertCase{"SELECT /* :A", Q, "SELECT /* :A", {}},
        ConvertCase{"", Q, "", {}},
        // Text after the SQL's last character.
        ConvertCase{"WHERE A = :", Q, "WHERE A = :", {}}));

TEST(OrderParametersTest, MatchesNamesWithoutRegardToCaseAndReportsMissingOnes) {
  Query q("x");
  q.bind("cor", std::string("001")).bind("QTDE", std::int64_t{5});
  auto values = OrderParameters({"COR", "qtde", "Cor"}, q);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(std::get<std::string>(*values[0]), "001");
  EXPECT_EQ(std::get<std::int64_t>(*values[1]), 5);
  EXPECT_EQ(values[2], values[0]);

  try {
    OrderParameters({"COR", "FALTA"}, q);
    FAIL() << "a parameter without value must be refused";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("FALTA"), std::string::npos);
  }
}

TEST(BindQueryTest, AQueryWithoutValuesGoesAsWritten) {
  // Procedure bodies name their variables with ":".
  Query ddl("CREATE PROCEDURE P RETURNS (N INTEGER) AS BEGIN SELECT 1 FROM RDB$DATABASE INTO :N; SUSPEND; END");
  BoundSql bound = BindQuery(ddl, PlaceholderStyle::Question);
  EXPECT_EQ(bound.sql, ddl.sql);
  EXPECT_TRUE(bound.names.empty());

  Query q("UPDATE T SET A = :A WHERE B = :B");
  q.bind("b", std::int64_t{2}).bind("a", std::string("x"));
  bound = BindQuery(q, PlaceholderStyle::Numbered);
  EXPECT_EQ(bound.sql, "UPDATE T SET A = $1 WHERE B = $2");
  ASSERT_EQ(bound.values.size(), 2u);
  EXPECT_EQ(*bound.values[0], Value(std::string("x")));
  EXPECT_EQ(*bound.values[1], Value(std::int64_t{2}));
}

struct SplitCase {
  const char* script;
  std::vector<std::string> statements;
};

class SplitStatementsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStatementsTest, SplitsOnSemicolonsOutsideQuotesAndComments) {
  EXPECT_EQ(SplitStatements(GetParam().script), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStatementsTest,
    ::testing::Values(
        SplitCase{"CREATE TABLE A (X INT);\nINSERT INTO A VALUES (1);", {"CREATE TABLE A (X INT)", "INSERT INTO A VALUES (1)"}},
        SplitCase{"INSERT INTO A VALUES ('a;b');INSERT INTO \"B;C\" VALUES (2)",
                  {"INSERT INTO A VALUES ('a;b')", "INSERT INTO \"B;C\" VALUES (2)"}},
        SplitCase{"-- heading; not a statement\nSELECT 1; /* ; */ SELECT 2 ;\n\n  ;  -- trailing;\n",
                  {"-- heading; not a statement\nSELECT 1", "/* ; */ SELECT 2"}},
        SplitCase{"", {}},
        SplitCase{"SELECT 'x''; y' FROM T", {"SELECT 'x''; y' FROM T"}}));

}  // namespace
}  // namespace navro::db

namespace navro::db {
namespace {

TEST(TextFitsNumberTest, ReadsTextsAsTheParameterTypeWould) {
  struct Case {
    const char* text;
    NumericKind kind;
    bool fits;
  } cases[] = {
      {"5", NumericKind::Integer32, true},
      {" 0005 ", NumericKind::Integer32, true},
      {"-2147483648", NumericKind::Integer32, true},
      {"2147483648", NumericKind::Integer32, false},  // past the column's range: no row can hold it
      {"32767", NumericKind::Integer16, true},
      {"-32769", NumericKind::Integer16, false},
      {"9223372036854775807", NumericKind::Integer64, true},
      {"-9223372036854775808", NumericKind::Integer64, true},
      {"9223372036854775808", NumericKind::Integer64, false},
      {"99999999999999999999999", NumericKind::Integer64, false},
      {"1.5", NumericKind::Integer32, false},
      {"abc", NumericKind::Integer32, false},
      {"1' OR '1'='1", NumericKind::Integer32, false},
      {"", NumericKind::Integer32, false},
      {"+", NumericKind::Integer32, false},
      {"1.5", NumericKind::Decimal, true},
      {"-.5e3", NumericKind::Decimal, true},
      {"5.", NumericKind::Decimal, true},
      {"1e", NumericKind::Decimal, false},
      {"NaN", NumericKind::Decimal, true},
      {"1,5", NumericKind::Decimal, false},
      {".", NumericKind::Decimal, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFitsNumber(c.text, c.kind), c.fits) << '"' << c.text << '"';
}

}  // namespace
}  // namespace navro::db
