#include "Platform/Db/Odbc/OdbcText.h"

#include "Utils/Utf16.h"

namespace navro::db::odbc {

// SQLWCHAR is a UTF-16 code unit on unixODBC and on Windows alike.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

WideString ToWide(std::string_view utf8) {
  const std::u16string units = utils::Utf8ToUtf16(utf8);
  return WideString(units.begin(), units.end());
}

std::string FromWide(const SQLWCHAR* text, std::size_t length) {
  return utils::Utf16ToUtf8(std::u16string(text, text + length));
}

}  // namespace navro::db::odbc
