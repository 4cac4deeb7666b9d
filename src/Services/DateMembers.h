#pragma once
// Date members of request bodies checked before the converter reads them:
// the converter turns a date it cannot read into today's date, which a write
// must never store silently.
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "Platform/Db/Field.h"

namespace navro::services {

// The key of the first member of `obj` (in the order of `fields`) that belongs
// to a date, date-time or timestamp field and holds neither null, "" nor a
// text the converter reads ("dd/mm/yyyy"; date-times optionally followed by
// a time). Keys are the lower-case field names. nullopt when all read.
std::optional<std::string> MalformedDateMember(const boost::json::object& obj, const std::vector<db::Field>& fields);

}  // namespace navro::services
