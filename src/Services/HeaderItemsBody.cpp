#include "Services/HeaderItemsBody.h"

#include <algorithm>
#include <stdexcept>

#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Services/BodyDates.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

bj::object FirstBodyObject(std::string_view body, const std::string& firstMessage) {
  bj::array parsed = ParseBodyArray(body);
  if (parsed.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!parsed[0].is_object()) throw std::runtime_error(firstMessage);
  return std::move(parsed[0].as_object());
}

std::optional<std::string> MemberText(const bj::object& obj, std::string_view key) {
  const bj::value* v = obj.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) return std::string(v->get_string());
  return bj::serialize(*v);
}

HeaderItemsBody ParseHeaderItems(std::string_view body, const std::string& itensMessage,
                                 const std::string& firstMessage) {
  HeaderItemsBody out{FirstBodyObject(body, firstMessage), {}, false};
  if (auto it = out.header.find("itens"); it != out.header.end() && !it->value().is_null()) {
    if (!it->value().is_array()) throw std::runtime_error(itensMessage);
    out.itens = std::move(it->value().as_array());
    if (!std::all_of(out.itens.begin(), out.itens.end(), [](const bj::value& v) { return v.is_object(); }))
      throw std::runtime_error(itensMessage);
    out.hasItens = true;
    out.header.erase("itens");
  }
  return out;
}

db::DataSet LoadRows(const std::vector<db::Field>& fields, const bj::array& objects) {
  for (const bj::value& v : objects)
    if (v.is_object()) CheckDateMembers(v.as_object(), fields);
  db::DataSet rows(fields);
  if (!objects.empty()) converter::TConverter::ForJSON(objects).FillDataSet(rows);
  return rows;
}

std::string SetNonNullFields(const db::DataSet& row, std::initializer_list<std::string_view> excluded,
                             providers::SqlParams& p) {
  std::string set;
  for (std::size_t i = 0; i < row.fields().size(); ++i) {
    const std::string& column = row.fields()[i].name;
    const bool skip = std::any_of(excluded.begin(), excluded.end(),
                                  [&](std::string_view name) { return utils::EqualsNoCase(name, column); });
    if (skip || db::IsNull(row.value(i))) continue;
    set += ", " + column + " = " + p(row.value(i));
  }
  return set;
}

}  // namespace navro::services
