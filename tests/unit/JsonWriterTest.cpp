// The JSON text of the row format: escaping, numbers, and the reader's errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/json.hpp>

#include "Platform/Json/Reader.h"
#include "Platform/Json/Writer.h"

namespace navro::json {
namespace {

// Wraps raw bytes in a JSON string value, so each case checks only how the writer escapes that
// text.
std::string Str(std::string_view s) { return WriteJson(boost::json::value(boost::json::string(s))); }

TEST(JsonWriter, EscapesStrings) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c/d", R"("a\"b\\c\/d")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1F", 3), R"("\u0000\u0001\u001F")"},
      {"\x7F", "\"\x7F\""},
      {"S\xC3\xA3o Paulo", R"("S\u00E3o Paulo")"},     // ã
      {"\xC3\x87\xC3\x83O", R"("\u00C7\u00C3O")"},     // ÇÃO
      {"\xE2\x82\xAC 10", R"("\u20AC 10")"},           // €
      {"\xEF\xBF\xBD", R"("\uFFFD")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},       // U+1F600, a surrogate pair
      {"\xF4\x8F\xBF\xBF", R"("\uDBFF\uDFFF")"},       // U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.in), c.out) << c.in;
}

TEST(JsonWriter, InvalidUtf8BytesAreReadAsLatin1) {
  struct {
    std::string in, out;
  } cases[] = {
      {"S\xE3o", R"("S\u00E3o")"},                           // Latin-1 ã
      {"\xC3(", R"("\u00C3(")"},                             // truncated sequence
      {"\xC0\xAF", R"("\u00C0\u00AF")"},                     // overlong "/"
      {"\xED\xA0\x80", R"("\u00ED\u00A0\u0080")"},           // encoded surrogate
      {"\xF4\x90\x80\x80", R"("\u00F4\u0090\u0080\u0080")"},  // above U+10FFFF
      {"\xE2\x82", R"("\u00E2\u0082")"},                     // cut at the end
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.in), c.out);
}

// Values are rounded to 15 significant digits, which is why 0.1 + 0.2 prints 0.3. Trailing zeros
// and a bare decimal point are dropped, and negative zero prints 0. Exponent form uses an
// upper-case E with no plus sign or padding, and starts at 1E15 upward and below 0.0001.
TEST(JsonWriter, Numbers) {
  struct {
    double in;
    const char* out;
  } cases[] = {
      {12.5, "12.5"},
      {0.1, "0.1"},
      {2.0, "2"},
      {0.0, "0"},
      {-0.0, "0"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {1234.56, "1234.56"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e21, "1E21"},
      {-1e21, "-1E21"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {-2.5e-10, "-2.5E-10"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteJson(boost::json::value(c.in)), c.out) << c.out;

  // JSON has no NaN or infinity, so each of them is written as null.
  EXPECT_EQ(WriteJson(boost::json::value(std::nan(""))), "null");
  EXPECT_EQ(WriteJson(boost::json::value(std::numeric_limits<double>::infinity())), "null");
  EXPECT_EQ(WriteJson(boost::json::value(-std::numeric_limits<double>::infinity())), "null");
}

// Integers print exactly, all the way to the int64 minimum and the uint64 maximum, without the
// 15-digit rounding that doubles get.
TEST(JsonWriter, Integers) {
  EXPECT_EQ(WriteJson(boost::json::value(std::int64_t{0})), "0");
  EXPECT_EQ(WriteJson(boost::json::value(std::int64_t{-42})), "-42");
  EXPECT_EQ(WriteJson(boost::json::value(std::numeric_limits<std::int64_t>::max())), "9223372036854775807");
  EXPECT_EQ(WriteJson(boost::json::value(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(WriteJson(boost::json::value(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
}

// Members keep insertion order instead of being sorted. Keys get the same escaping as strings, and
// no blanks or newlines are added.
TEST(JsonWriter, StructureKeepsMemberOrderWithoutBlanks) {
  boost::json::object row;
  row["zeta"] = 1;
  row["alpha"] = boost::json::array{true, false, nullptr, "x"};
  row["m/e\"io"] = boost::json::object();
  row["vazio"] = boost::json::array();
  EXPECT_EQ(WriteJson(row), R"({"zeta":1,"alpha":[true,false,null,"x"],"m\/e\"io":{},"vazio":[]})");
}

TEST(JsonReader, ParsesAndRoundTrips) {
  const std::string text = R"([{"codigo":"001","descricao":"S\u00E3o","valor":12.5,"qtd":3,"ativo":true,"obs":null}])";
  boost::json::value v = ParseJson("  " + text + "\n");
  ASSERT_TRUE(v.is_array());
  EXPECT_EQ(v.at(0).at("descricao").as_string(), "S\xC3\xA3o");
  EXPECT_EQ(WriteJson(v), text);
}

// Every text here must fail with JsonParseError, including empty input, trailing text, single
// quotes, a leading zero and an invalid UTF-8 byte inside a string. rfind at position 0 checks
// that the message begins with "Invalid JSON: ".
TEST(JsonReader, RejectsMalformedText) {
  const std::string bad[] = {"", "   ", "{", "[1,]", "{\"a\":1} x", "{'a':1}", "\"\xFF\"", "[01]", "nul"};
  for (const auto& text : bad) {
    try {
      ParseJson(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const JsonParseError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Invalid JSON: ", 0), 0u) << e.what();
    }
  }
}

// Nesting 60 arrays deep parses, while nesting 1000 deep is refused, so the depth limit lies
// between the two.
TEST(JsonReader, LimitsNesting) {
  EXPECT_NO_THROW(ParseJson(std::string(60, '[') + std::string(60, ']')));
  EXPECT_THROW(ParseJson(std::string(1000, '[') + std::string(1000, ']')), JsonParseError);
}

}  // namespace
}  // namespace navro::json
