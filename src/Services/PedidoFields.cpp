/*
 * Shared helpers for the order services: member text that defaults to "", optional query-string
 * dates that throw the caller's message when they do not parse, and the situation clause added to
 * a query.
 */
#include "Services/PedidoFields.h"

#include <stdexcept>

#include <boost/json/serialize.hpp>

#include "Services/HeaderItemsBody.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::pedido {

std::string MemberText(const boost::json::object& obj, std::string_view key) {
  return services::MemberText(obj, key).value_or("");
}

std::optional<db::DateTime> FilterDate(const std::string& text, const std::string& message) {
  if (utils::Trim(text).empty()) return std::nullopt;
  auto parsed = utils::ParseDateTime(text);
  if (!parsed) throw std::runtime_error(message);
  return parsed;
}

std::string SituacaoFilter(const std::string& situacao, const std::string& agg) {
  // Each clause starts with AND, so it is appended after an existing WHERE. "C" needs nothing open
  // and nothing invoiced, but something cancelled.
  if (situacao == "P") return "\nAND " + agg + ".QTDE > 0";
  if (situacao == "F") return "\nAND " + agg + ".FATURADO > 0";
  if (situacao == "C")
    return "\nAND " + agg + ".QTDE = 0\nAND " + agg + ".FATURADO = 0\nAND " + agg + ".CANCELADO > 0";
  return "";
}

}  // namespace navro::services::pedido
