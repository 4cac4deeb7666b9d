#pragma once
// Small text helpers shared by every layer. Texts are UTF-8 throughout.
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
// The one way an outside value enters SQL text.
std::string QuotedStr(std::string_view s);

// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

bool IsValidUtf8(std::string_view s);
// Text from a Windows file or client: kept when it is valid UTF-8, otherwise
// read as Windows-1252 / Latin-1 and converted.
std::string ToUtf8FromAnsiIfNeeded(std::string_view s);
// Latin-1 bytes to UTF-8.
std::string Latin1ToUtf8(std::string_view s);

}  // namespace navro::utils
