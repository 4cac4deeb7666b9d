#pragma once
// Plain calendar values: a date, a time of day and both together. No time
// zone; the local clock's values (Utils/DateText.h) and the database's are
// taken as they are.
namespace navro::utils {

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

}  // namespace navro::utils
