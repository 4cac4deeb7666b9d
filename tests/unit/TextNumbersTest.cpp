// Number and boolean texts shared by the dialect, the converter and the formatters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Utils/Text.h"

namespace navro::utils {
namespace {

TEST(TextNumbers, Integers) {
  int v = 0;
  EXPECT_TRUE(TryStrToInt("42", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(TryStrToInt("  -7", v));
  EXPECT_EQ(v, -7);
  EXPECT_TRUE(TryStrToInt("+2147483647", v));
  EXPECT_TRUE(TryStrToInt("-2147483648", v));
  EXPECT_EQ(v, std::numeric_limits<int>::min());
  for (const char* bad : {"", " ", "-", "12a", "1 ", "1.0", "2147483648", "1,000", "0x10"})
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;

  std::int64_t w = 0;
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", w));
  EXPECT_EQ(w, std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(TryStrToInt64("9223372036854775807", w));
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", w));
  EXPECT_FALSE(TryStrToInt64("99999999999999999999", w));

  EXPECT_EQ(StrToInt64(" 12 "), 12);
  try {
    StrToInt64("12a");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
}

TEST(TextNumbers, Floats) {
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(" 1234.56 ", v));
  EXPECT_DOUBLE_EQ(v, 1234.56);
  EXPECT_TRUE(TryStrToFloat("1234,56", v, ','));
  EXPECT_DOUBLE_EQ(v, 1234.56);
  EXPECT_TRUE(TryStrToFloat("-1E21", v));
  EXPECT_DOUBLE_EQ(v, -1e21);
  EXPECT_TRUE(TryStrToFloat("+.5", v));
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_TRUE(TryStrToFloat("5.", v));
  EXPECT_DOUBLE_EQ(v, 5);
  for (const char* bad : {"", ".", "1.234,56", "1,5", "1e", "abc", "1e999", "nan", "1 2"})
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
  EXPECT_FALSE(TryStrToFloat("1.234,56", v, ','));
}

TEST(TextNumbers, Booleans) {
  bool b = false;
  EXPECT_TRUE(TryStrToBool("True", b) && b);
  EXPECT_TRUE(TryStrToBool("FALSE", b) && !b);
  EXPECT_TRUE(TryStrToBool("-1", b) && b);
  EXPECT_TRUE(TryStrToBool("0", b) && !b);
  EXPECT_TRUE(TryStrToBool("0,5", b) && b);
  EXPECT_FALSE(TryStrToBool("sim", b));
  EXPECT_FALSE(TryStrToBool("", b));
}

TEST(TextNumbers, FloatToStrSpecialValues) {
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FloatToStr(999999999999999.9), "1E15");  // rounds up into the exponent form
  EXPECT_EQ(FloatToStr(0.000099999999999999999), "0.0001");
}

}  // namespace
}  // namespace navro::utils
