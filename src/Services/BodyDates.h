#pragma once
// Date members of request bodies. The converter reads a date it cannot parse
// as today's date; writes check their bodies here first, so a malformed date
// is refused instead of stored.
#include <functional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "Platform/Db/Field.h"

namespace navro::services {

// Throws `messageFor(key)` for the first member of `obj` whose column in
// `fields` (matched by lower-case name) is a date or date-time and whose value
// is neither null, "" nor a date: "dd/mm/yyyy" for date columns, optionally
// followed by a time for date-time columns. The default message is the
// converter's: "Campo em formato inválido: " + key.
void CheckDateMembers(const boost::json::object& obj, const std::vector<db::Field>& fields,
                      const std::function<std::string(const std::string& key)>& messageFor = {});

}  // namespace navro::services
