#include "Services/PedidoFields.h"

#include <stdexcept>

#include <boost/json/serialize.hpp>

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::pedido {

std::string MemberText(const boost::json::object& obj, std::string_view key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->value().is_null()) return "";
  if (it->value().is_string()) return std::string(it->value().get_string());
  return boost::json::serialize(it->value());
}

std::optional<db::DateTime> FilterDate(const std::string& text, const std::string& message) {
  if (utils::Trim(text).empty()) return std::nullopt;
  auto parsed = utils::ParseDateTime(text);
  if (!parsed) throw std::runtime_error(message);
  return parsed;
}

std::string SituacaoFilter(const std::string& situacao, const std::string& agg) {
  if (situacao == "P") return "\nAND " + agg + ".QTDE > 0";
  if (situacao == "F") return "\nAND " + agg + ".FATURADO > 0";
  if (situacao == "C")
    return "\nAND " + agg + ".QTDE = 0\nAND " + agg + ".FATURADO = 0\nAND " + agg + ".CANCELADO > 0";
  return "";
}

}  // namespace navro::services::pedido
