#pragma once
// The platform-independent rules of the service-manager wrapper: its error
// type, the start-type codes and how a service is matched by name or path.
// Kept free of Windows headers so the rules can be unit-tested anywhere.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace navro::service {

// Every failure of the service-manager wrapper. `OSError` is the system error
// code when the failure came from the operating system, 0 otherwise.
class EServiceManagerError : public std::runtime_error {
 public:
  explicit EServiceManagerError(const std::string& message, std::uint32_t osError = 0)
      : std::runtime_error(message), FOSError(osError) {}
  std::uint32_t OSError() const noexcept { return FOSError; }

 private:
  std::uint32_t FOSError;
};

enum class TServiceStartType { stAuto, stManual, stDisabled };

// Maps the start type the service manager stores (2 automatic, 3 on demand,
// 4 disabled). Boot and system start types belong to drivers, which are never
// listed; any other value raises "Service Start Type unknown".
inline TServiceStartType StartTypeFromCode(std::uint32_t code) {
  switch (code) {
    case 2:
      return TServiceStartType::stAuto;
    case 3:
      return TServiceStartType::stManual;
    case 4:
      return TServiceStartType::stDisabled;
    default:
      throw EServiceManagerError("Service Start Type unknown");
  }
}

namespace detail {

// Next code point of UTF-8 text at `i`, advancing `i`. A byte that does not
// start a well-formed sequence stands for itself, moved to U+DC80..U+DCFF (a
// range no valid text decodes to), so malformed text compares byte for byte.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byteAt(i);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  }
  bool ok = length != 0 && i + length <= s.size();
  for (std::size_t k = 1; ok && k < length; ++k) {
    const unsigned char c = byteAt(i + k);
    ok = (c & 0xC0) == 0x80;
    cp = (cp << 6) | (c & 0x3F);
  }
  ok = ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  if (!ok) {
    ++i;
    return 0xDC00 + lead;
  }
  i += length;
  return cp;
}

// Upper case of the letters found in file and service names: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic. Other code points are kept.
inline char32_t UpperCodePoint(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // à..þ, except ÷
  if (c == 0xFF) return 0x178;                     // ÿ
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return c & ~char32_t{1};  // pairs with the capital on the even code point
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c & 1) ? c : c - 1;  // pairs with the capital on the odd code point
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                       // Cyrillic а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;                       // Cyrillic ѐ..џ
  return c;
}

}  // namespace detail

// True when the two UTF-8 texts are equal once both are upper-cased: how the
// wrapper compares a registered executable path or service name with the one
// asked for. Nothing else is normalised: a path registered between quotes or
// with arguments does not equal the bare path of the executable.
inline bool SameTextUpperCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (detail::UpperCodePoint(detail::NextCodePoint(a, i)) != detail::UpperCodePoint(detail::NextCodePoint(b, j)))
      return false;
  }
  return i == a.size() && j == b.size();
}

}  // namespace navro::service
