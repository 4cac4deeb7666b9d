/*
 * Decides whether a text reads as a number of a given kind, without converting it. The text is
 * trimmed once. An integer kind then checks an optional sign and digits against the kind's range,
 * and Decimal checks sign, digits, point and exponent syntax.
 */
#include "Platform/Db/NumberText.h"

#include <cstdint>
#include <limits>

#include "Utils/Text.h"

namespace navro::db {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sign alone or an empty text fails. The negative bound is computed as -(min + 1) + 1, so min
// itself is never negated. Example for Integer16: "-32768" gives magnitude 32768 <= 32767 + 1 and
// fits, while "32768" exceeds 32767 and does not.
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

// At least one digit is needed before or after the point, so ".5" and "5." pass but "." fails. An
// exponent needs digits: "1e" fails, "1E-3" passes. The NaN and infinity words match in any case
// and may carry a sign.
bool IsDecimal(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  if (utils::EqualsNoCase(t, "nan") || utils::EqualsNoCase(t, "infinity") || utils::EqualsNoCase(t, "inf")) return true;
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
  // The trimmed copy must outlive t, which only views it.
  const std::string trimmed = utils::Trim(text);
  const std::string_view t = trimmed;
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
