#include <gtest/gtest.h>

#include "Services/SqlTextRules.h"
#include "Services/WidgetRules.h"

namespace navro::services {
namespace {

TEST(SqlTextRules, LimparSQLMakesOneLineInTheFixedOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"(SELECT * FROM T WHERE A = \"x\")", "SELECT * FROM T WHERE A = 'x'"},
      {R"(SELECT *\nFROM T\r\nWHERE 1=1)", "SELECT * FROM T  WHERE 1=1"},
      {R"(A\tB)", "A\tB"},                       // a tab stays a tab
      {R"(C:\pasta\arquivo)", "C:pastaarquivo"},  // other backslashes dropped
      {"\"texto\"", "'texto'"},
      {"linha1\r\nlinha2\n", "linha1  linha2 "},
      {R"(\\n)", " "},  // "\n" is found after the first backslash, which is then dropped
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sqltext::LimparSQL(c.in), c.out) << c.in;
}

TEST(WidgetRules, ColourSchemes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(widget::CoresDoGrafico("5", 8),
            (V{"#4bc0c0", "#c9cbcf", "#ff6384", "#36a2eb", "#ff9f40", "#ffcd56", "#4bc0c0", "#c9cbcf"}));
  EXPECT_EQ(widget::CoresDoGrafico("", 2), (V{"#4bc0c0", "#c9cbcf"}));
  EXPECT_EQ(widget::CoresDoGrafico("#3366CC", 1), (V{"#4bc0c0"}));
  EXPECT_EQ(widget::CoresDoGrafico("5", 0), V{});
  const std::pair<const char*, const char*> fixed[] = {{"0", "#4bc0c0"}, {"1", "#c9cbcf"}, {"2", "#ff6384"},
                                                       {"3", "#36a2eb"}, {"4", "#ff9f40"}, {" 6 ", "#ffcd56"}};
  for (const auto& [scheme, colour] : fixed) EXPECT_EQ(widget::CoresDoGrafico(scheme, 3), V{colour}) << scheme;
  for (const char* none : {"7", "-1", "99"}) EXPECT_EQ(widget::CoresDoGrafico(none, 3), V{}) << none;
}

TEST(WidgetRules, PercentualRoundsAndTreatsAZeroTotalAsZero) {
  EXPECT_DOUBLE_EQ(widget::Percentual(100, 1234.5), 8.1);
  EXPECT_DOUBLE_EQ(widget::Percentual(34.5, 1234.5), 2.79);
  EXPECT_DOUBLE_EQ(widget::Percentual(1, 3), 33.33);
  EXPECT_DOUBLE_EQ(widget::Percentual(0, 0), 0);
  EXPECT_DOUBLE_EQ(widget::Percentual(5, 0), 0);
}

TEST(WidgetRules, ParametroDataIsTheDateOrTheMonthDayYearText) {
  EXPECT_EQ(widget::ParametroData("31/12/2024"), db::Value(db::Date{2024, 12, 31}));
  EXPECT_EQ(widget::ParametroData("31/02/2024"), db::Value(std::string("02/31/2024")));
  EXPECT_EQ(widget::ParametroData("1/2"), db::Value(std::string("/1//")));
}

}  // namespace
}  // namespace navro::services
