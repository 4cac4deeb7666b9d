#include "Services/OrdemTinturariaRules.h"

#include <map>
#include <string>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace navro::services::tinturaria {

namespace bj = boost::json;

namespace {

// The order number as a map key: the JSON text, so "1" and 1 stay apart.
std::string NumeroKey(const bj::object& row) {
  const bj::value* numero = row.if_contains("numero");
  return numero ? bj::serialize(*numero) : std::string();
}

}  // namespace

bj::array OrdersWithItems(bj::array orders, const bj::array& items) {
  std::map<std::string, bj::array> itemsOfOrder;
  for (const bj::value& v : items) {
    if (!v.is_object()) continue;
    // Copied member by member: erasing from a JSON object would reorder its members.
    bj::object item;
    for (const auto& member : v.as_object())
      if (member.key() != "numero" && member.key() != "dats" && member.key() != "datr")
        item.emplace(member.key(), member.value());
    itemsOfOrder[NumeroKey(v.as_object())].push_back(std::move(item));
  }
  for (bj::value& v : orders) {
    if (!v.is_object()) continue;
    bj::object& order = v.as_object();
    auto found = itemsOfOrder.find(NumeroKey(order));
    order["itens"] = found == itemsOfOrder.end() ? bj::array{} : found->second;
  }
  return orders;
}

}  // namespace navro::services::tinturaria
