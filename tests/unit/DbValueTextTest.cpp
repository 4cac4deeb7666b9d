#include <gtest/gtest.h>

#include "Platform/Db/ValueText.h"

namespace navro::db {
namespace {

TEST(ValueTextTest, WritesIsoFormsThatDatabasesRead) {
  EXPECT_EQ(ValueToText(Value{}), "");
  EXPECT_EQ(ValueToText(true), "1");
  EXPECT_EQ(ValueToText(std::int64_t{-9007199254740993}), "-9007199254740993");
  EXPECT_EQ(ValueToText(0.1), "0.1");
  EXPECT_EQ(ValueToText(1234.5), "1234.5");
  EXPECT_EQ(ValueToText(Date{2024, 3, 5}), "2024-03-05");
  EXPECT_EQ(ValueToText(Time{7, 8, 9, 0}), "07:08:09");
  EXPECT_EQ(ValueToText(Time{7, 8, 9, 45}), "07:08:09.045");
  EXPECT_EQ(ValueToText(DateTime{{2024, 12, 31}, {23, 59, 58, 0}}), "2024-12-31 23:59:58");
}

TEST(ValueTextTest, ReadsServerFormsAndRefusesInvalidOnes) {
  EXPECT_EQ(ParseIsoDate("2024-02-29"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseIsoDate("2023-02-29"), std::nullopt);
  EXPECT_EQ(ParseIsoDate("2024-3-05"), std::nullopt);
  EXPECT_EQ(ParseIsoDate("infinity"), std::nullopt);
  EXPECT_EQ(ParseIsoTime("14:30:00"), (Time{14, 30, 0, 0}));
  EXPECT_EQ(ParseIsoTime("14:30:00.123456"), (Time{14, 30, 0, 123}));
  EXPECT_EQ(ParseIsoTime("14:30:00-03"), (Time{14, 30, 0, 0}));
  EXPECT_EQ(ParseIsoTime("24:00:00"), std::nullopt);
  EXPECT_EQ(ParseIsoTime("14:30"), std::nullopt);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05 14:30:00.5+00"), (DateTime{{2024, 3, 5}, {14, 30, 0, 500}}));
  EXPECT_EQ(ParseIsoDateTime("2024-03-05T14:30:00"), (DateTime{{2024, 3, 5}, {14, 30, 0, 0}}));
  EXPECT_EQ(ParseIsoDateTime("2024-03-05 14:30:00 BC"), std::nullopt);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05"), std::nullopt);
}

}  // namespace
}  // namespace navro::db
