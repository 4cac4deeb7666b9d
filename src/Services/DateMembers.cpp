#include "Services/DateMembers.h"

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

std::optional<std::string> MalformedDateMember(const boost::json::object& obj, const std::vector<db::Field>& fields) {
  for (const db::Field& f : fields) {
    const bool date = f.kind == db::FieldKind::Date;
    if (!date && f.kind != db::FieldKind::DateTime && f.kind != db::FieldKind::Timestamp) continue;
    std::string key = utils::LowerCase(f.name);
    auto it = obj.find(key);
    if (it == obj.end() || it->value().is_null()) continue;
    bool ok = it->value().is_string();
    if (ok) {
      const std::string text(it->value().get_string());
      ok = text.empty() || (date ? utils::ParseDate(text).has_value() : utils::ParseDateTime(text).has_value());
    }
    if (!ok) return key;
  }
  return std::nullopt;
}

}  // namespace navro::services
