#pragma once
// Text forms of Values as drivers send them to and read them from databases
// that speak text (ISO dates, "." as decimal point).
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Db/Value.h"

namespace navro::db {

// Integers in decimal; doubles in their shortest exact form; booleans "1"/"0";
// Date "YYYY-MM-DD"; Time "hh:mm:ss" (".mmm" when there are milliseconds);
// DateTime both joined by a blank; null "".
std::string ValueToText(const Value& v);

// Parsers of the ISO forms above. Time and date-time accept any number of
// fraction digits (milliseconds are kept) and ignore a trailing time-zone offset.
// nullopt when the text is not such a value or names no valid date or time.
std::optional<Date> ParseIsoDate(std::string_view s);
std::optional<Time> ParseIsoTime(std::string_view s);
std::optional<DateTime> ParseIsoDateTime(std::string_view s);

bool IsValidDate(const Date& d);
bool IsValidTime(const Time& t);

}  // namespace navro::db
