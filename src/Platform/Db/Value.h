#pragma once
// A single column value as the data layer moves it between the database,
// in-memory tables and JSON.
#include <cstdint>
#include <string>
#include <variant>

#include "Utils/Calendar.h"

namespace navro::db {

// The calendar values of the lower layer, under the names the data layer uses.
using Date = utils::Date;
using Time = utils::Time;
using DateTime = utils::DateTime;

// Null is std::monostate. Integers of every width travel as int64_t, floats
// and exact decimals as double, text and binary (blob) content as std::string.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Time, DateTime>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace navro::db
