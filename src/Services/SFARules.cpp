#include "Services/SFARules.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <boost/json/parse.hpp>

#include "Platform/Db/Parameters.h"
#include "Platform/Db/ValueText.h"
#include "Platform/Json/Writer.h"
#include "Utils/DateText.h"
#include "Utils/NumberFormat.h"
#include "Utils/Text.h"

namespace navro::services::sfa {
namespace {

bool IsNumberKind(db::FieldKind k) {
  using K = db::FieldKind;
  switch (k) {
    case K::SmallInt: case K::Integer: case K::ShortInt: case K::LongWord: case K::AutoInc: case K::LargeInt:
    case K::Float: case K::Currency: case K::Single: case K::BCD: case K::FmtBCD:
      return true;
    default:
      return false;
  }
}

boost::json::value NumberOf(const db::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  double parsed = 0;
  if (const auto* s = std::get_if<std::string>(&v); s && utils::TryStrToFloat(*s, parsed)) return parsed;
  return boost::json::value(ValueText(v));
}

}  // namespace

std::string ValueText(const db::Value& v) {
  if (const auto* d = std::get_if<db::Date>(&v)) return utils::FormatDate(*d);
  if (const auto* dt = std::get_if<db::DateTime>(&v)) return utils::FormatDate(dt->date);
  if (const auto* t = std::get_if<db::Time>(&v)) return utils::FormatTime(*t);
  if (const auto* x = std::get_if<double>(&v)) return json::FormatJsonNumber(*x);
  return db::ValueToText(v);
}

boost::json::value ValueJson(db::FieldKind kind, const db::Value& v) {
  if (db::IsNull(v)) return nullptr;
  if (IsNumberKind(kind)) return NumberOf(v);
  return boost::json::value(ValueText(v));
}

boost::json::object RowObject(const db::DataSet& rows) {
  boost::json::object out;
  const auto& fields = rows.fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    out[utils::LowerCase(fields[i].name)] = ValueJson(fields[i].kind, rows.value(i));
  return out;
}

int LoginResult(bool found, std::string_view storedPassword, std::string_view givenPassword,
                std::string_view storedCodRep, std::string_view givenCodRep, std::string_view ativo) {
  if (!found) return 1;
  if (utils::UpperCase(utils::Trim(storedPassword)) != utils::UpperCase(givenPassword)) return 2;
  if (storedCodRep != givenCodRep) return 3;
  if (ativo != "S") return 4;
  return 0;
}

double FreeQuantity(std::string_view ven20, const StockFigures& f) {
  const auto has = [&](char c) { return ven20.find(c) != std::string_view::npos; };
  double ordered = has('J') ? f.proj : f.ped;
  double est = f.est, exp = f.exp, prod = f.prod;
  if (!has('S') && !has('N')) {
    if (!has('P') && !has('J')) ordered = 0;
    if (!has('O')) prod = 0;
    if (!has('X')) exp = 0;
    if (!has('E')) est = 0;
  }
  const double free = est + exp + prod - ordered;
  return free < 0 ? 0 : free;
}

std::string InLists(std::string_view column, const std::vector<std::string>& codes, providers::SqlParams& p) {
  constexpr std::size_t kPerList = 999;
  std::string out = "(";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i % kPerList == 0) out += (i == 0 ? "" : ") OR ") + std::string(column) + " IN (";
    else out += ",";
    out += p(codes[i]);
  }
  out += codes.empty() ? "1=0)" : "))";
  return out;
}

std::string TrataSqlJson(std::string_view body) {
  boost::system::error_code ec;
  boost::json::value parsed = boost::json::parse(body, ec);
  if (ec || !parsed.is_array() || parsed.as_array().empty() || !parsed.as_array()[0].is_object())
    throw std::runtime_error("Parâmetros inválidos.");
  const auto& first = parsed.as_array()[0].as_object();
  const auto* sql = first.if_contains("sql");
  if (!sql) throw std::runtime_error("Parâmetros inválidos.");
  // A string member is taken as its value, so escaped line breaks become
  // blanks instead of stray letters; any other member as its JSON text.
  const std::string text = sql->is_string() ? std::string(sql->as_string()) : json::WriteJson(*sql);
  if (utils::UpperCase(text) == "NULL") return "";
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (c == '\\') continue;
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
    cleaned += c;
  }
  return cleaned;
}

bool LooksLikeDate(std::string_view text) { return text.size() >= 8 && text[4] == '-' && text[7] == '-'; }

utils::Date ConverterData(std::string_view text, const utils::Date& today) {
  const auto part = [&](std::size_t from, std::size_t len, int fallback) {
    int v = 0;
    if (from >= text.size()) return fallback;
    return utils::TryStrToInt(text.substr(from, len), v) ? v : fallback;
  };
  utils::Date d{part(0, 4, today.year), part(5, 2, today.month), part(8, 2, today.day)};
  return utils::IsValidDate(d.year, d.month, d.day) ? d : today;
}

std::string FormatMoney(double value) { return utils::FormatarNumero(value, 2); }

std::vector<std::string> StatementParameters(std::string_view sql) {
  return db::ConvertParameters(sql, db::PlaceholderStyle::Question).names;
}

}  // namespace navro::services::sfa
