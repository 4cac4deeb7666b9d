/*
 * Reads and writes the ERP's "dd/mm/yyyy" and "hh:nn:ss" text. ReadNumber, Expect and ReadDate
 * advance a shared cursor over the trimmed text. A parse succeeds only when the whole text is
 * consumed and the values pass IsValidDate or IsValidTime. Formatting pads fields with zeros by
 * hand in the usual range, and Today and Now read the local clock through localtime_r.
 */
#include "Utils/DateText.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace navro::utils {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads minDigits..maxDigits decimal digits at `pos`, advancing it.
bool ReadNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int& value) {
  int n = 0, count = 0;
  while (pos < s.size() && IsDigit(s[pos]) && count < maxDigits) {
    n = n * 10 + (s[pos] - '0');
    ++pos;
    ++count;
  }
  // The loop stops at maxDigits, and a digit right after that fails the read, so "123" for a
  // two-digit field is refused rather than split.
  if (count < minDigits || (pos < s.size() && IsDigit(s[pos]))) return false;
  value = n;
  return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// Every byte up to space counts as blank, control characters included.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The date part at the start of `s`; `pos` ends right after the year.
bool ReadDate(std::string_view s, std::size_t& pos, Date& d) {
  int day = 0, month = 0, year = 0;
  if (!ReadNumber(s, pos, 1, 2, day) || !Expect(s, pos, '/') || !ReadNumber(s, pos, 1, 2, month) ||
      !Expect(s, pos, '/') || !ReadNumber(s, pos, 4, 4, year))
    return false;
  if (!IsValidDate(year, month, day)) return false;
  d = Date{year, month, day};
  return true;
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

}  // namespace

// 2024 and 2000 are leap years; 1900 is not (divisible by 100 but not by 400).
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int millisecond) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         millisecond >= 0 && millisecond < 1000;
}

namespace {
// "%0*d" of a value within 0..9999 for the widths used here; others as snprintf writes them.
void AppendPadded(std::string& out, int value, int width) {
  // Values outside 0..9999 go to snprintf, which may write wider than `width`: -5 at width 2 gives
  // "-5".
  if (value < 0 || value > 9999) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
    return;
  }
  // Four slots suffice because the value is at most 9999. Digits are collected lowest first and
  // appended in reverse: 7 at width 4 gives "0007".
  char digits[4];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int pad = width - n; pad > 0; --pad) out += '0';
  while (n > 0) out += digits[--n];
}

// Three zero-padded numbers joined by `separator`; the last one `lastWidth` wide.
std::string ThreeFields(int first, int second, int third, int lastWidth, char separator) {
  std::string out;
  // Two two-digit fields and two separators make 6 bytes, plus the last field.
  out.reserve(6 + static_cast<std::size_t>(lastWidth));
  AppendPadded(out, first, 2);
  out += separator;
  AppendPadded(out, second, 2);
  out += separator;
  AppendPadded(out, third, lastWidth);
  return out;
}
}  // namespace

std::string FormatDate(const Date& d) { return ThreeFields(d.day, d.month, d.year, 4, '/'); }

std::string FormatTime(const Time& t) { return ThreeFields(t.hour, t.minute, t.second, 2, ':'); }

std::optional<Date> ParseDate(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  std::size_t pos = 0;
  Date d;
  if (!ReadDate(s, pos, d) || pos != s.size()) return std::nullopt;
  return d;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  std::size_t pos = 0;
  DateTime dt;
  if (!ReadDate(s, pos, dt.date)) return std::nullopt;
  if (pos == s.size()) return dt;
  // The time must follow at least one space: "05/03/2024T10:00" is refused.
  if (s[pos] != ' ') return std::nullopt;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  Time& t = dt.time;
  if (!ReadNumber(s, pos, 1, 2, t.hour) || !Expect(s, pos, ':') || !ReadNumber(s, pos, 1, 2, t.minute))
    return std::nullopt;
  // Seconds are optional, and milliseconds are read only after seconds.
  if (Expect(s, pos, ':')) {
    if (!ReadNumber(s, pos, 1, 2, t.second)) return std::nullopt;
    if (Expect(s, pos, '.')) {
      std::size_t start = pos;
      if (!ReadNumber(s, pos, 1, 3, t.millisecond)) return std::nullopt;
      for (std::size_t n = pos - start; n < 3; ++n) t.millisecond *= 10;  // ".5" is 500 ms
    }
  }
  // Trailing text and out-of-range values such as 25:00 are refused here.
  if (pos != s.size() || !IsValidTime(t.hour, t.minute, t.second, t.millisecond)) return std::nullopt;
  return dt;
}

Date Today() {
  std::tm tm = LocalNow();
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

DateTime Now() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  // The remainder gives the millisecond within the second; the clamp handles a negative remainder
  // for times before the epoch.
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return DateTime{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday},
                      Time{tm.tm_hour, tm.tm_min, tm.tm_sec, ms < 0 ? 0 : ms}};
}

}  // namespace navro::utils
