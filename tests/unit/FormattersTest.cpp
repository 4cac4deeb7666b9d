// Document numbers, decimals for SQL text and clock times as decimal hours.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Utils/Formatters.h"

namespace navro::utils {
namespace {

TEST(Formatters, FormatarCNPJ) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"12.345.678/0001-90", "12.345.678/0001-90"},
      {"12345678000190", "12.345.678/0001-90"},
      {" 12 345 678 0001 90 ", "12.345.678/0001-90"},
      {"123.456.789-01", "123.456.789-01"},
      {"12345678901", "123.456.789-01"},
      {"1234567890", "123.456.789-0"},      // 10 digits: the last piece holds one
      {"123456789012", "123.456.789-01"},   // after the eleventh: dropped
      {"12345", "123.45.-"},
      {"", "..-"},
      {"\xC3\xA3" "1234567890123", "\xC3\xA3" "1.234.567/8901-23"},  // 14 characters, one of them two bytes
  };
  for (const auto& c : cases) EXPECT_EQ(FormatarCNPJ(c.in), c.out) << c.in;
}

TEST(Formatters, FloatToSQL) {
  EXPECT_EQ(FloatToSQL(1.5), "1.5");
  EXPECT_EQ(FloatToSQL(1234.5), "1234.5");
  EXPECT_EQ(FloatToSQL(2), "2");
  EXPECT_EQ(FloatToSQL(-0.25), "-0.25");
  EXPECT_EQ(FloatToSQL(1234567.891), "1234567.891");
  EXPECT_EQ(FloatToSQL(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToSQL(1e21), "1E21");
}

TEST(Formatters, SomenteNumeros) {
  EXPECT_EQ(SomenteNumeros("(11) 2345-6789"), "1123456789");
  EXPECT_EQ(SomenteNumeros("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(SomenteNumeros("abc"), "");
  EXPECT_EQ(SomenteNumeros("\xC3\xA3" "1\xC2\xB2"), "1");  // ² is not a decimal digit here
}

TEST(Formatters, HoraDecimal) {
  struct {
    const char* in;
    bool minutes;
    double out;
  } cases[] = {
      {"01:30:00", false, 1.5},   {"01:30:00", true, 90},      {"00:00:30", false, 0.0083},
      {"00:00:30", true, 0.5},    {"01:30", false, 1.5},       {"10:20:30", false, 10.3417},
      {"10:20:30", true, 620.5},  {"", false, 0},              {"8", false, 8},
      {"23:59:59", false, 23.9997}, {"00:00:01", true, 0.0167},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(HoraDecimal(c.in, c.minutes), c.out) << c.in << " " << c.minutes;
}

TEST(Formatters, HoraDecimalErrors) {
  struct {
    const char* in;
    const char* message;
  } cases[] = {
      {"ab:00:00", "Hora cadastrada de forma incorreta."},
      {" 1:00:00", "Hora cadastrada de forma incorreta."},
      {"-1:00:00", "Hora cadastrada de forma incorreta."},
      {"01:x0:00", "Minuto cadastrado de forma incorreta."},
      {"01:00:0s", "Segundo cadastrada de forma incorreta."},
  };
  for (const auto& c : cases) {
    try {
      HoraDecimal(c.in, false);
      ADD_FAILURE() << c.in;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace navro::utils
