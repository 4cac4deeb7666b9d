#include "Platform/Db/ValueText.h"

#include <fmt/format.h>

#include <cctype>

namespace navro::db {

namespace {

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> Digits(std::string_view s, std::size_t pos, std::size_t digits) {
  if (pos + digits > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = pos; i < pos + digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "hh:mm:ss[.fff...]" at the start of `s`; sets `used` to the characters read.
std::optional<Time> ParseTimePrefix(std::string_view s, std::size_t& used) {
  auto h = Digits(s, 0, 2), m = Digits(s, 3, 2), sec = Digits(s, 6, 2);
  if (!h || !m || !sec || s[2] != ':' || s[5] != ':') return std::nullopt;
  Time t{*h, *m, *sec, 0};
  std::size_t i = 8;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int scale = 100;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      t.millisecond += (s[i] - '0') * scale;
      scale /= 10;
      ++i;
    }
  }
  used = i;
  if (!IsValidTime(t)) return std::nullopt;
  return t;
}

// A time-zone suffix such as "+00", "-03:00" or "+05:30:00".
bool IsZoneSuffix(std::string_view s) {
  if (s.empty()) return true;
  if (s[0] != '+' && s[0] != '-') return false;
  for (char c : s.substr(1))
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ':') return false;
  return true;
}

}  // namespace

bool IsValidDate(const Date& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  int max = kDays[d.month - 1] + (d.month == 2 && IsLeap(d.year) ? 1 : 0);
  return d.day <= max;
}

bool IsValidTime(const Time& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59 &&
         t.millisecond >= 0 && t.millisecond <= 999;
}

std::string ValueToText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "1" : "0"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Date& d) const { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }
    std::string operator()(const Time& t) const {
      std::string s = fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
      if (t.millisecond != 0) s += fmt::format(".{:03}", t.millisecond);
      return s;
    }
    std::string operator()(const DateTime& dt) const { return (*this)(dt.date) + " " + (*this)(dt.time); }
  };
  return std::visit(Visitor{}, v);
}

std::optional<Date> ParseIsoDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = Digits(s, 0, 4), m = Digits(s, 5, 2), d = Digits(s, 8, 2);
  if (!y || !m || !d) return std::nullopt;
  Date date{*y, *m, *d};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::optional<Time> ParseIsoTime(std::string_view s) {
  std::size_t used = 0;
  auto t = ParseTimePrefix(s, used);
  if (!t || !IsZoneSuffix(s.substr(used))) return std::nullopt;
  return t;
}

std::optional<DateTime> ParseIsoDateTime(std::string_view s) {
  if (s.size() < 19 || (s[10] != ' ' && s[10] != 'T')) return std::nullopt;
  auto d = ParseIsoDate(s.substr(0, 10));
  if (!d) return std::nullopt;
  std::size_t used = 0;
  std::string_view rest = s.substr(11);
  auto t = ParseTimePrefix(rest, used);
  if (!t || !IsZoneSuffix(rest.substr(used))) return std::nullopt;
  return DateTime{*d, *t};
}

}  // namespace navro::db
