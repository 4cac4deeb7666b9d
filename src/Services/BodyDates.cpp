/*
 * Refuses request members that sit in date columns but do not parse as dates, testing each date
 * column's lower-case member with ReadsAsDate.
 */
#include "Services/BodyDates.h"

#include <stdexcept>

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

bool IsDateKind(db::FieldKind k) {
  return k == db::FieldKind::Date || k == db::FieldKind::DateTime || k == db::FieldKind::Timestamp;
}

bool ReadsAsDate(const boost::json::value& v, db::FieldKind kind) {
  // Null and empty text pass; any other non-string, such as the number 5, fails.
  if (v.is_null()) return true;
  if (!v.is_string()) return false;
  const std::string text(v.get_string());
  if (text.empty()) return true;
  return kind == db::FieldKind::Date ? utils::ParseDate(text).has_value() : utils::ParseDateTime(text).has_value();
}

}  // namespace

void CheckDateMembers(const boost::json::object& obj, const std::vector<db::Field>& fields,
                      const std::function<std::string(const std::string& key)>& messageFor) {
  for (const db::Field& f : fields) {
    if (!IsDateKind(f.kind)) continue;
    // Member names are matched exactly against the lower-case column name, so a member "DATA" is
    // not checked.
    const std::string key = utils::LowerCase(f.name);
    auto it = obj.find(key);
    if (it == obj.end() || ReadsAsDate(it->value(), f.kind)) continue;
    // The first failing column in field order decides the message, not the member's place in the
    // body.
    throw std::runtime_error(messageFor ? messageFor(key) : "Campo em formato inválido: " + key);
  }
}

}  // namespace navro::services
