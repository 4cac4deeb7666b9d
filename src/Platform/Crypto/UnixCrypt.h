#pragma once
// The traditional DES-based crypt(3) of Seventh Edition Unix, fed the way the
// ERP's stored password digests were made: its results must match bit for bit.
#include <string>
#include <string_view>

namespace navro::crypto {

// Hashes `key` with the two-character `salt` and returns 13 characters: the
// two salt characters (the first one twice when the salt has one character)
// and 11 characters of the crypt alphabet "./0-9A-Za-z".
//
// Key: the first 8 UTF-16 characters of `key` (a character of code 0 does not
// end the key), each giving the low 7 bits of the low byte of its code, so
// bit 7 and the high byte are ignored and characters past the eighth too.
// Salt: the low bytes of its first two characters perturb the expansion table.
// Throws std::invalid_argument when the salt is empty. Thread-safe.
std::string UnixCrypt(std::u16string_view key, std::u16string_view salt);

// The same for UTF-8 texts (decoded to their UTF-16 characters first).
std::string UnixCrypt(std::string_view key, std::string_view salt);

}  // namespace navro::crypto
