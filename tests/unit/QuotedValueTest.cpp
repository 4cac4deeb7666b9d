// Values from outside enter SQL through QuotedStr and the text then passes the
// dialect preparation: no value may be able to rewrite the statement, and
// every value reaches the database as it was given.
#include <gtest/gtest.h>

#include "Providers/PrepareSQL.h"
#include "Utils/Text.h"

namespace navro {
namespace {

TEST(QuotedValue, DoublesQuotesAndLeavesPlainTextAlone) {
  EXPECT_EQ(utils::QuotedStr("D'Ávila"), "'D''Ávila'");
  EXPECT_EQ(utils::QuotedStr(""), "''");
  EXPECT_EQ(utils::QuotedStr("HORA [x] LIST"), "'HORA [x] LIST'");
  EXPECT_EQ(utils::QuotedStr("HORA[x' LIST[ POSITION("), "'HORA[x'' LIST[ POSITION('");
}

TEST(QuotedValue, NoValueSurvivesAsAMacroOfTheDialectPreparation) {
  const char* values[] = {
      "HORA[ABCDEFGHI' OR 1=1 --,0]",
      "HORA[X' OR 1=1 --,0]",
      "LIST[",
      "SUBSTRING(",
      "POSITION(",
      "SUBSTRING(A FROM 1 FOR 2)",
      ") AS X",
      "WHERE A = '",
      "hora[07/15/2024 10:20:30,0]",
      "x LIST[CODIGO, ''', CODIGO] y",
      "POSITION(a' , 'b) OR 1=1 --",
      "position ('x' IN y)",
      "= '' <> '' OR ''=''",
  };
  for (const char* value : values) {
    const std::string sql = "SELECT * FROM T WHERE A = " + utils::QuotedStr(value) + " AND B = 1";
    for (auto dialect : {db::Dialect::FB, db::Dialect::PG, db::Dialect::Ora}) {
      const std::string prepared = providers::PrepareSQL(sql, dialect);
      // Whatever the preparation did, the text after the value is still SQL
      // outside any literal, and the value's quotes are still paired.
      ASSERT_GE(prepared.size(), 10u) << value;
      EXPECT_EQ(prepared.substr(prepared.size() - 10), " AND B = 1") << value << " / " << prepared;
      std::size_t quotes = 0;
      for (char c : prepared) quotes += c == '\'';
      EXPECT_EQ(quotes % 2, 0u) << value << " / " << prepared;
      EXPECT_EQ(prepared, sql) << value;
    }
  }
}

}  // namespace
}  // namespace navro
