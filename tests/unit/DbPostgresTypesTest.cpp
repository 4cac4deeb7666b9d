#include <gtest/gtest.h>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Postgres/PostgresTypes.h"

namespace navro::db::postgres {
namespace {

struct ReadCase {
  Oid type;
  const char* text;
  Value expected;
};

class PostgresReadValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PostgresReadValueTest, ReadsTheServersTextForms) {
  const ReadCase& c = GetParam();
  Field f = DescribeColumn("col", c.type, -1);
  EXPECT_EQ(ReadValue(f.kind, c.type, c.text, f.name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostgresReadValueTest,
    ::testing::Values(ReadCase{oid::kInt2, "-32768", std::int64_t{-32768}},
                      ReadCase{oid::kInt8, "9223372036854775807", std::int64_t{9223372036854775807}},
                      ReadCase{oid::kNumeric, "-1234.50", -1234.5},
                      ReadCase{oid::kFloat8, "1e+21", 1e21},
                      ReadCase{oid::kBool, "t", true},
                      ReadCase{oid::kBool, "f", false},
                      ReadCase{oid::kBpchar, "AB   ", std::string("AB")},
                      ReadCase{oid::kVarchar, "AB   ", std::string("AB   ")},
                      ReadCase{oid::kBytea, "\\x00ff41", std::string("\0\xff" "A", 3)},
                      ReadCase{oid::kDate, "2024-03-05", Date{2024, 3, 5}},
                      ReadCase{oid::kTimetz, "14:30:00-03", Time{14, 30, 0, 0}},
                      ReadCase{oid::kTimestamptz, "2024-03-05 14:30:00.25+00", DateTime{{2024, 3, 5}, {14, 30, 0, 250}}},
                      ReadCase{2950 /* uuid */, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
                               std::string("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")}));

TEST(PostgresReadValueTest, MalformedValuesAreClearErrors) {
  for (auto [type, text] : std::vector<std::pair<Oid, const char*>>{{oid::kInt4, "12a"},
                                                                    {oid::kInt4, ""},
                                                                    {oid::kDate, "infinity"},
                                                                    {oid::kBytea, "\\x0"},
                                                                    {oid::kBytea, "\\xZZ"},
                                                                    {oid::kTimestamp, "2024-03-05 14:30:00 BC"}}) {
    Field f = DescribeColumn("valor", type, -1);
    try {
      ReadValue(f.kind, type, text, f.name);
      ADD_FAILURE() << text;
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Valor inválido na coluna VALOR: ", 0), 0u) << e.what();
    }
  }
}

TEST(PostgresParameterTextTest, WritesWhatTheParameterTypeTakes) {
  bool binary = false;
  EXPECT_EQ(ParameterText(std::string("\0\x01", 2), oid::kBytea, binary, "P"), std::string("\0\x01", 2));
  EXPECT_TRUE(binary);
  EXPECT_EQ(ParameterText(std::int64_t{0}, oid::kBool, binary, "P"), "false");
  EXPECT_FALSE(binary);
  EXPECT_EQ(ParameterText(true, oid::kInt4, binary, "P"), "1");
  EXPECT_EQ(ParameterText(DateTime{{2024, 3, 5}, {1, 2, 3, 4}}, oid::kTimestamp, binary, "P"), "2024-03-05 01:02:03.004");
  EXPECT_THROW(ParameterText(std::string("a\0b", 3), oid::kVarchar, binary, "P"), DbError);
  EXPECT_THROW(ParameterText(Date{2024, 13, 1}, oid::kDate, binary, "P"), DbError);
}

}  // namespace
}  // namespace navro::db::postgres
