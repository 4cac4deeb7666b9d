#include "Services/PedidoFields.h"

#include <stdexcept>

#include <boost/json/serialize.hpp>

#include "Providers/ValueText.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::pedido {

std::string Text(const db::DataSet& rows, std::string_view field) {
  const int i = rows.fieldIndex(field);
  if (i < 0 || rows.eof()) return "";
  return providers::ValueAsString(rows.value(static_cast<std::size_t>(i)));
}

double AsNumber(const db::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string text = utils::Trim(*s);
    if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    double value = 0;
    return utils::TryStrToFloat(text, value, '.') ? value : 0;
  }
  return 0;
}

double Number(const db::DataSet& rows, std::string_view field) {
  const int i = rows.fieldIndex(field);
  if (i < 0 || rows.eof()) return 0;
  return AsNumber(rows.value(static_cast<std::size_t>(i)));
}

bool IsNull(const db::DataSet& rows, std::string_view field) {
  const int i = rows.fieldIndex(field);
  return i < 0 || rows.eof() || db::IsNull(rows.value(static_cast<std::size_t>(i)));
}

void Set(db::DataSet& rows, std::string_view field, db::Value value) {
  const int i = rows.fieldIndex(field);
  if (i < 0) throw std::runtime_error("Campo " + std::string(field) + " não encontrado.");
  rows.value(static_cast<std::size_t>(i)) = std::move(value);
}

std::string Binds::operator()(db::Value value) {
  // Firebird types a parameter after the column it meets: a text longer than
  // that column would fail with a truncation error instead of not matching.
  // A text parameter therefore carries its own length.
  const auto* text = std::get_if<std::string>(&value);
  const std::size_t length = text ? text->size() : 0;
  values_.push_back(std::move(value));
  const std::string name = ":P" + std::to_string(values_.size());
  if (!text || length > kMaxCastLength) return name;
  return "CAST(" + name + " AS VARCHAR(" + std::to_string(length == 0 ? 1 : length) + "))";
}

std::string Binds::Equals(std::string_view column, std::string_view value) {
  if (utils::Trim(value).empty()) return "";
  return "\nAND " + std::string(column) + " = " + (*this)(std::string(value));
}

db::Query Binds::Query(std::string sql) const {
  db::Query q(std::move(sql));
  for (std::size_t i = 0; i < values_.size(); ++i) q.bind("P" + std::to_string(i + 1), values_[i]);
  return q;
}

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

void CheckLogText(std::string_view text, const std::string& message) {
  if (utils::ContainsNoCase(text, "HORA[") || utils::ContainsNoCase(text, "LIST[")) throw std::runtime_error(message);
}

std::string SituacaoFilter(const std::string& situacao, const std::string& agg) {
  if (situacao == "P") return "\nAND " + agg + ".QTDE > 0";
  if (situacao == "F") return "\nAND " + agg + ".FATURADO > 0";
  if (situacao == "C")
    return "\nAND " + agg + ".QTDE = 0\nAND " + agg + ".FATURADO = 0\nAND " + agg + ".CANCELADO > 0";
  return "";
}

}  // namespace navro::services::pedido
