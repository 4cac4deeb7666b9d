#include "Platform/Crypto/MD5.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "Utils/Utf16.h"

namespace navro::crypto {

std::string MD5Hex(std::string_view text) {
  std::string ascii;
  for (char16_t c : utils::Utf8ToUtf16(text)) ascii += c > 127 ? '?' : static_cast<char>(c);

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("Falha ao calcular o MD5.");

  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace navro::crypto
