// The sales-force rules without database: answer codes, stock letters, IN
// lists, report values and the SQL text the app sends.
#include <gtest/gtest.h>

#include "Services/SFARules.h"

namespace navro::services::sfa {
namespace {

TEST(SFARules, LoginCodes) {
  struct Case {
    bool found;
    const char *stored, *given, *storedRep, *givenRep, *ativo;
    int code;
  } cases[] = {
      {false, "", "x", "", "000001", "", 1},
      {true, "Sul123  ", "sul123", "000001", "000001", "S", 0},
      {true, "Sul123", "Sul124", "000001", "000001", "S", 2},
      {true, "Sul123", "Sul123", "000001", "000002", "S", 3},
      {true, "Sul123", "Sul123", "000001", "000001", "N", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoginResult(c.found, c.stored, c.given, c.storedRep, c.givenRep, c.ativo), c.code) << c.given;
}

TEST(SFARules, FreeQuantityByLetters) {
  const StockFigures f{.est = 10, .exp = 2, .prod = 5, .ped = 4, .proj = 6};
  struct Case {
    const char* letters;
    double free;
  } cases[] = {{"E", 10}, {"EXOP", 13}, {"S", 13}, {"N", 13}, {"SJ", 11}, {"EXOJ", 11},
               {"", 0},   {"P", 0},     {"X", 2},  {"EO", 15}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FreeQuantity(c.letters, f), c.free) << c.letters;
}

TEST(SFARules, InListsHoldAtMost999Codes) {
  std::vector<std::string> codes;
  for (int i = 0; i < 1500; ++i) codes.push_back("C" + std::to_string(i));
  providers::SqlParams p;
  const std::string sql = InLists("X", codes, p);
  EXPECT_EQ(sql.rfind("(X IN (:P1,", 0), 0u);
  EXPECT_NE(sql.find(":P999) OR X IN (:P1000,"), std::string::npos);
  EXPECT_EQ(sql.substr(sql.size() - 8), ":P1500))");
  providers::SqlParams none;
  EXPECT_EQ(InLists("X", {}, none), "(1=0)");
}

TEST(SFARules, SqlTextFromTheApp) {
  EXPECT_EQ(TrataSqlJson(R"([{"sql":"SELECT \"A\"\r\nFROM T WHERE X = 'a\\b'"}])"), "SELECT 'A'  FROM T WHERE X = 'ab'");
  EXPECT_EQ(TrataSqlJson(R"([{"sql":null}])"), "");
  EXPECT_EQ(TrataSqlJson(R"([{"sql":"null"}])"), "");
  for (const char* bad : {"", "{}", "[]", "[1]", R"([{"x":1}])"}) EXPECT_THROW(TrataSqlJson(bad), std::exception) << bad;
}

TEST(SFARules, DatesAndMoney) {
  const utils::Date today{2024, 6, 15};
  EXPECT_TRUE(LooksLikeDate("2024-03-05"));
  EXPECT_FALSE(LooksLikeDate("05/03/2024"));
  EXPECT_EQ(ConverterData("2024-03-05", today), (utils::Date{2024, 3, 5}));
  EXPECT_EQ(ConverterData("xxxx-03-05", today), (utils::Date{2024, 3, 5}));
  EXPECT_EQ(ConverterData("2023-02-30", today), today);
  EXPECT_EQ(FormatMoney(1234.5), "1.234,50");
  EXPECT_EQ(FormatMoney(0), "0,00");
  EXPECT_EQ(FormatMoney(-1234567.891), "-1.234.567,89");
}

}  // namespace
}  // namespace navro::services::sfa
