#pragma once
// Small text helpers shared by every layer. Texts are UTF-8 throughout.
#include <cstdint>
#include <string>
#include <string_view>

namespace navro::utils {

bool EqualsNoCase(std::string_view a, std::string_view b);
// Position of `needle` in `hay` compared without regard to (ASCII) case; npos when absent.
std::size_t FindNoCase(std::string_view hay, std::string_view needle, std::size_t from = 0);
bool ContainsNoCase(std::string_view hay, std::string_view needle);

// Upper and lower case of ASCII letters and of the accented Latin-1 letters
// (á → Á, ç → Ç), as the ERP's locale does.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

std::string Trim(std::string_view s);

// The SQL literal of a text: enclosed in single quotes, inner quotes doubled.
// The one way an outside value enters SQL text (the dialect preparation
// leaves literals as they are).
std::string QuotedStr(std::string_view s);

// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

bool IsValidUtf8(std::string_view s);
// Text from a Windows file or client: kept when it is valid UTF-8, otherwise
// read as Windows-1252 / Latin-1 and converted.
std::string ToUtf8FromAnsiIfNeeded(std::string_view s);
// Latin-1 bytes to UTF-8.
std::string Latin1ToUtf8(std::string_view s);

// Number and boolean texts, read and written the same way everywhere.
//
// TryStrToInt / TryStrToInt64: optional leading blanks, an optional sign and
// decimal digits, nothing else (no trailing blanks, no thousands separators).
// False when the text is not such a number or does not fit the type.
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);
// The integer of `s` with blanks around it allowed; otherwise throws
// std::runtime_error "'" + s + "' is not a valid integer value".
std::int64_t StrToInt64(std::string_view s);

// A floating-point text: blanks around it allowed, optional sign, digits with
// at most one `decimalSeparator`, an optional exponent ("E" or "e", optional
// sign, digits). At least one digit is required; no thousands separators.
bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator = '.');

// A boolean text: "True" or "False" in any case, or a number (true when it
// is not zero, read with "." or "," as decimal separator).
bool TryStrToBool(std::string_view s, bool& value);

// A double in the general format with up to 15 significant digits and "." as
// decimal point, trailing zeros removed: 12.5, 0.1, 2, -0.0001. The exponent
// form is used when the decimal exponent of the rounded value is outside the
// fixed range, i.e. when |value| >= 1E15 or 0 < |value| < 1E-4: 1E15, 1E21,
// 1.5E-7, 1E-5 ("E", a "-" only for negative exponents, no leading zeros).
// NaN and infinities give "NAN", "INF" and "-INF".
std::string FloatToStr(double value);

// The first `count` UTF-8 characters of `text` (all of it when shorter); a
// cut never falls inside a character.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace navro::utils
