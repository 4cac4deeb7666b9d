#pragma once
// MD5 (RFC 1321) digests in upper-case hexadecimal.
#include <string>
#include <string_view>

namespace navro::crypto {

// The MD5 digest of `text` as 32 upper-case hexadecimal digits. The text is
// digested as ASCII, one byte per UTF-16 character, every character above
// code 127 becoming "?" ("ç" is digested as "?"). Thread-safe.
std::string MD5Hex(std::string_view text);

}  // namespace navro::crypto
