#pragma once
// Dates and times as the ERP writes them in text: "dd/mm/yyyy" and
// "hh:nn:ss" (24-hour clock), plus the calendar checks and the local clock.
#include <optional>
#include <string>
#include <string_view>

#include "Utils/Calendar.h"

namespace navro::utils {

bool IsLeapYear(int year);
// 0 when the month is not 1..12.
int DaysInMonth(int year, int month);
// Year 1..9999, month 1..12, day within the month.
bool IsValidDate(int year, int month, int day);
// 0..23, 0..59, 0..59, 0..999.
bool IsValidTime(int hour, int minute, int second, int millisecond = 0);

// "05/03/2024": two-digit day and month, four-digit year.
std::string FormatDate(const Date& d);
// "14:30:05": two digits each, milliseconds dropped.
std::string FormatTime(const Time& t);

// Reads "dd/mm/yyyy" (blanks around it allowed; day and month of one or two
// digits, a four-digit year) and checks it against the calendar: 31/02/2024
// is refused. nullopt when the text is not such a date.
std::optional<Date> ParseDate(std::string_view text);
// Reads "dd/mm/yyyy", optionally followed by blanks and "hh:nn", "hh:nn:ss"
// or "hh:nn:ss.zzz" (hours, minutes and seconds of one or two digits).
// A missing time is midnight. nullopt when the text does not read.
std::optional<DateTime> ParseDateTime(std::string_view text);

// The local clock.
Date Today();
DateTime Now();

}  // namespace navro::utils
