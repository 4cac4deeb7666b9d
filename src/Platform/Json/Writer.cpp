#include "Platform/Json/Writer.h"

#include <cmath>

#include <boost/json.hpp>

#include "Utils/Text.h"

namespace navro::json {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendU16(std::string& out, unsigned unit) {
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one well-formed UTF-8 sequence at s[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF). Returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, unsigned& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const std::size_t left = s.size() - i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  // Lead bytes 0xC0 and 0xC1 are left out because they could only encode overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    if (left < 2 || !IsContinuation(at(1))) return 0;
    cp = ((c & 0x1Fu) << 6) | (at(1) & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2))) return 0;
    // E0 with a second byte below A0 would be overlong (below U+0800); ED with a second byte above
    // 9F would encode a surrogate U+D800..DFFF.
    if ((c == 0xE0 && at(1) < 0xA0) || (c == 0xED && at(1) > 0x9F)) return 0;
    cp = ((c & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3))) return 0;
    // F0 with a second byte below 90 would be overlong (below U+10000); F4 with a second byte
    // above 8F would exceed U+10FFFF. Example: F0 9F 98 80 gives 0x1F600.
    if ((c == 0xF0 && at(1) < 0x90) || (c == 0xF4 && at(1) > 0x8F)) return 0;
    cp = ((c & 0x07u) << 18) | ((at(1) & 0x3Fu) << 12) | ((at(2) & 0x3Fu) << 6) | (at(3) & 0x3Fu);
    return 4;
  }
  return 0;
}

void Write(std::string& out, const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null:
      out += "null";
      break;
    case boost::json::kind::bool_:
      out += v.get_bool() ? "true" : "false";
      break;
    case boost::json::kind::int64:
      out += std::to_string(v.get_int64());
      break;
    case boost::json::kind::uint64:
      out += std::to_string(v.get_uint64());
      break;
    case boost::json::kind::double_:
      out += FormatJsonNumber(v.get_double());
      break;
    case boost::json::kind::string: {
      const auto& s = v.get_string();
      AppendJsonString(out, std::string_view(s.data(), s.size()));
      break;
    }
    case boost::json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.get_array()) {
        if (!first) out += ',';
        first = false;
        Write(out, item);
      }
      out += ']';
      break;
    }
    case boost::json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& member : v.get_object()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, std::string_view(member.key().data(), member.key().size()));
        out += ':';
        Write(out, member.value());
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Reserves one byte per input byte plus the closing quote; escapes grow the string further.
  out.reserve(out.size() + text.size() + 1);
  std::size_t i = 0;
  while (i < text.size()) {
    // A run of characters that go out as they are, appended at once.
    std::size_t plain = i;
    while (plain < text.size()) {
      const unsigned char p = static_cast<unsigned char>(text[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\' || p == '/') break;
      ++plain;
    }
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The plain run stopped here, so an ASCII byte is a control character, a quote, a backslash or
    // a slash.
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
          if (c < 0x20)
            AppendU16(out, c);
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    unsigned cp = 0;
    std::size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      AppendU16(out, c);  // a stray byte, read as Latin-1
      ++i;
      continue;
    }
    // Example: U+1F600 minus 0x10000 is 0xF600. Its high ten bits, 0x3D, give D83D and its low ten
    // bits, 0x200, give DE00.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      AppendU16(out, 0xD800 + (cp >> 10));
      AppendU16(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendU16(out, cp);
    }
    i += len;
  }
  out += '"';
}

std::string FormatJsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  return utils::FloatToStr(value);
}

std::string WriteJson(const boost::json::value& value) {
  std::string out;
  Write(out, value);
  return out;
}

}  // namespace navro::json
