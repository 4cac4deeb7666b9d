/*
 * Turns a database value into the text the ERP expects, choosing the format by which alternative
 * the value holds.
 */
#include "Providers/ValueText.h"

#include "Platform/Json/Writer.h"
#include "Utils/DateText.h"

namespace navro::providers {

std::string ValueAsString(const db::Value& v) {
  // The final branch covers the remaining alternative, a date-time written as date, a space, then
  // time.
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        // Null gives ""; booleans give "True" or "False"; integers give plain digits.
        if constexpr (std::is_same_v<T, std::monostate>) return "";
        else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) {
          std::string s = json::FormatJsonNumber(x);
          // Only the first dot is swapped for a comma, so 1.5 reads "1,5".
          if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
          return s;
        } else if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, db::Date>) return utils::FormatDate(x);
        else if constexpr (std::is_same_v<T, db::Time>) return utils::FormatTime(x);
        else return utils::FormatDate(x.date) + " " + utils::FormatTime(x.time);
      },
      v);
}

}  // namespace navro::providers
