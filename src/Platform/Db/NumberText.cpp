#include "Platform/Db/NumberText.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace navro::db {

namespace {

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool FitsInteger(std::string_view t, std::int64_t min, std::int64_t max) {
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  // The magnitude, capped once it is past any range.
  std::uint64_t magnitude = 0;
  const std::uint64_t cap = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  for (char c : t) {
    if (!IsDigit(c)) return false;
    if (magnitude <= cap) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative) return magnitude <= static_cast<std::uint64_t>(-(min + 1)) + 1;
  return magnitude <= static_cast<std::uint64_t>(max);
}

bool IsDecimal(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  if (EqualsNoCase(t, "nan") || EqualsNoCase(t, "infinity") || EqualsNoCase(t, "inf")) return true;
  std::size_t i = 0, digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    if (i == start) return false;
  }
  return i == t.size();
}

}  // namespace

bool TextFitsNumber(std::string_view text, NumericKind kind) {
  const std::string_view t = Trimmed(text);
  switch (kind) {
    case NumericKind::Integer16: return FitsInteger(t, -32768, 32767);
    case NumericKind::Integer32:
      return FitsInteger(t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case NumericKind::Integer64:
      return FitsInteger(t, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    case NumericKind::Decimal: return IsDecimal(t);
  }
  return false;
}

}  // namespace navro::db
