#pragma once
// A single column value as the data layer moves it between the database,
// in-memory tables and JSON.
#include <cstdint>
#include <string>
#include <variant>

namespace navro::db {

struct Date {
  int year = 1899, month = 12, day = 30;
  friend bool operator==(const Date&, const Date&) = default;
};
struct Time {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  friend bool operator==(const Time&, const Time&) = default;
};
struct DateTime {
  Date date;
  Time time;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Null is std::monostate. Integers of every width travel as int64_t, floats
// and exact decimals as double, text and binary (blob) content as std::string.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Time, DateTime>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace navro::db
