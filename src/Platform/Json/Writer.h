#pragma once
// JSON text as the API sends it. The escaping and the number format are part
// of the interface, so we write JSON ourselves instead of using
// boost::json::serialize.
//
// Strings: quotation mark, backslash and "/" are escaped with a backslash;
// backspace, tab, line feed, form feed and carriage return as \b \t \n \f \r;
// every other character below 32 or above 127 as \u and four upper-case hex
// digits (characters above U+FFFF as a UTF-16 surrogate pair). The text is
// therefore pure ASCII. Strings are read as UTF-8; a byte that is not part of
// a valid UTF-8 sequence is written as \u00XX of that byte (Latin-1 reading).
//
// Numbers: integers (int64 and uint64) in decimal. Doubles in the general
// format with up to 15 significant digits and "." as decimal point, trailing
// zeros removed (12.5, 0.1, 2); the exponent form ("1E21", "1.5E-7", "1E-5":
// "E", a "-" only for negative exponents, no leading zeros) is used when the
// decimal exponent of the value rounded to 15 digits is outside the fixed
// range, that is when |v| >= 1E15 or |v| < 1E-4 (v != 0). NaN and the
// infinities cannot be written in JSON and are written as null.
//
// No blanks between tokens; object members in their insertion order.
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace navro::json {

std::string WriteJson(const boost::json::value& value);

// Appends the quoted, escaped form of a UTF-8 text to `out`.
void AppendJsonString(std::string& out, std::string_view text);

// The text of a double as WriteJson writes it ("null" for NaN and infinities).
std::string FormatJsonNumber(double value);

}  // namespace navro::json
