#include "Utils/MaskSecret.h"

namespace navro::utils {

std::string MaskSecret(std::string_view secret) {
  if (secret.empty()) return "";
  const std::size_t shown = secret.size() >= 12 ? 4 : 0;
  std::string out;
  for (std::size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(secret[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out + "…(" + std::to_string(secret.size()) + ")";
}

}  // namespace navro::utils
