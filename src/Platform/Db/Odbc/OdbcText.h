#pragma once
// UTF-8 to and from the UTF-16 of the ODBC wide API.
#include <sql.h>

#include <string>
#include <string_view>

namespace navro::db::odbc {

using WideString = std::basic_string<SQLWCHAR>;

// Invalid UTF-8 sequences become U+FFFD.
WideString ToWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string FromWide(const SQLWCHAR* text, std::size_t length);

}  // namespace navro::db::odbc
