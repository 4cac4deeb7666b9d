// Value conversion of the sales-force order upload and the comma text of
// the rejection lines.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "Services/SFAUploadRules.h"

namespace navro::services::sfa {
namespace {

using db::FieldKind;

const Agora kAgora{utils::Date{2026, 5, 20}, utils::Time{14, 30, 5, 0}};

TEST(SFAUploadRules, TrataCampoDropsQuotesAndNullAndUpperCases) {
  struct Case {
    const char* in;
    bool upper;
    const char* out;
  } cases[] = {
      {"loja da ana", true, "LOJA DA ANA"},
      {"\"quoted\"", true, "QUOTED"},
      {"\"half", true, "HALF"},
      {"null", true, ""},
      {"NuLl", false, ""},
      {"Ref-a1", false, "Ref-a1"},          // product codes keep their case
      {"joão@exemplo.com", true, "JOÃO@EXEMPLO.COM"},
      {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrataCampo(c.in, c.upper), c.out) << c.in;
}

TEST(SFAUploadRules, TrataCampoValorReadsTheAppsDecimals) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {
      {"12.50", 12.5}, {"12,", 12}, {"12", 12}, {"-3.25", -3.25}, {"0,75", 0.75},
      {"", 0},         {"abc", 0},  {"1.234,5", 0},  // two separators: not a number
      {"1e400", 0},                                   // out of range
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TrataCampoValor(c.in), c.out) << c.in;
}

TEST(SFAUploadRules, TrataCampoDadoByColumnKind) {
  struct Case {
    FieldKind kind;
    const char* in;
    db::Value out;
  } cases[] = {
      {FieldKind::Integer, "7.9", std::int64_t{7}},
      {FieldKind::SmallInt, "-7,9", std::int64_t{-7}},
      {FieldKind::Integer, "x", std::int64_t{0}},
      {FieldKind::Integer, "1e30", std::int64_t{0}},
      {FieldKind::BCD, "12.50", 12.5},
      {FieldKind::Float, "12,", 12.0},
      {FieldKind::Date, "", DataZero()},
      {FieldKind::Date, "  ", DataZero()},
      {FieldKind::Date, "null", DataZero()},
      {FieldKind::Date, "04/03/2024", utils::Date{2024, 3, 4}},
      {FieldKind::Date, "31/02/2024", kAgora.hoje},  // impossible: today
      {FieldKind::DateTime, "04/03/2024 10:20", utils::DateTime{{2024, 3, 4}, {10, 20, 0, 0}}},
      {FieldKind::Time, "17:40:05", utils::Time{17, 40, 5, 0}},
      {FieldKind::Time, "9:05", utils::Time{9, 5, 0, 0}},
      {FieldKind::Time, "25:00", kAgora.hora},
      {FieldKind::Time, "1:2:3:4", kAgora.hora},
      {FieldKind::Text, "rua das flores", std::string("RUA DAS FLORES")},
      {FieldKind::Memo, "NULL", std::string("")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrataCampoDado(c.kind, c.in, kAgora), c.out) << db::FieldKindName(c.kind) << " " << c.in;
}

TEST(SFAUploadRules, MemberTextOfEachJsonKind) {
  const auto v = boost::json::parse(R"(["abc", 12, 12.5, true, null, -0.25])").as_array();
  const char* expected[] = {"abc", "12", "12.5", "true", "null", "-0.25"};
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(MemberText(v[i]), expected[i]) << i;
  EXPECT_THROW(MemberText(boost::json::parse("{}")), std::runtime_error);
  EXPECT_THROW(MemberText(boost::json::parse("[1]")), std::runtime_error);
}

TEST(SFAUploadRules, CommaTextQuotesEntriesThatNeedIt) {
  EXPECT_EQ(CommaText({}), "");
  EXPECT_EQ(CommaText({"a", "b"}), "a,b");
  EXPECT_EQ(CommaText({"Pedido Rejeitado: 1 - x", "y,z", "say \"hi\""}),
            "\"Pedido Rejeitado: 1 - x\",\"y,z\",\"say \"\"hi\"\"\"");
}

}  // namespace
}  // namespace navro::services::sfa
