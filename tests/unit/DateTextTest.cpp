// Dates and times in the ERP's text forms.
#include <gtest/gtest.h>

#include "Utils/DateText.h"

namespace navro::utils {
namespace {

TEST(DateText, Format) {
  EXPECT_EQ(FormatDate(Date{2024, 3, 5}), "05/03/2024");
  EXPECT_EQ(FormatDate(Date{987, 12, 31}), "31/12/0987");
  EXPECT_EQ(FormatDate(Date{12345, 1, 2}), "02/01/12345");  // wider than the pattern: written whole
  EXPECT_EQ(FormatTime(Time{23, 59, 0, 0}), "23:59:00");
  EXPECT_EQ(FormatTime(Time{8, 5, 9, 999}), "08:05:09");
}

TEST(DateText, ParseDate) {
  EXPECT_EQ(ParseDate("05/03/2024"), (Date{2024, 3, 5}));
  EXPECT_EQ(ParseDate(" 5/3/2024 "), (Date{2024, 3, 5}));
  EXPECT_EQ(ParseDate("29/02/2024"), (Date{2024, 2, 29}));
  for (const char* bad : {"31/02/2024", "29/02/2023", "29/02/1900", "00/01/2024", "01/13/2024", "05/03/24",
                          "2024-03-05", "05/03/2024x", "05-03-2024", "", "05/03/20245", "005/03/2024"})
    EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
  EXPECT_TRUE(ParseDate("29/02/2000").has_value());
}

TEST(DateText, ParseDateTime) {
  EXPECT_EQ(ParseDateTime("05/03/2024 14:30:05"), (DateTime{{2024, 3, 5}, {14, 30, 5, 0}}));
  EXPECT_EQ(ParseDateTime("05/03/2024 14:30"), (DateTime{{2024, 3, 5}, {14, 30, 0, 0}}));
  EXPECT_EQ(ParseDateTime("05/03/2024"), (DateTime{{2024, 3, 5}, {}}));
  EXPECT_EQ(ParseDateTime("05/03/2024 1:2:3.5"), (DateTime{{2024, 3, 5}, {1, 2, 3, 500}}));
  for (const char* bad : {"05/03/2024 24:00:00", "05/03/2024T14:30", "05/03/2024 14", "05/03/2024 14:60",
                          "31/04/2024 10:00", "05/03/2024 10:00:00 PM"})
    EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

TEST(DateText, TodayIsAValidDate) {
  Date d = Today();
  EXPECT_TRUE(IsValidDate(d.year, d.month, d.day));
  DateTime n = Now();
  EXPECT_TRUE(IsValidTime(n.time.hour, n.time.minute, n.time.second, n.time.millisecond));
}

}  // namespace
}  // namespace navro::utils
