#include "Platform/Db/Postgres/PostgresTypes.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "Platform/Db/Connection.h"
#include "Platform/Db/NumberText.h"
#include "Platform/Db/ValueText.h"
#include "Utils/Text.h"

namespace navro::db::postgres {

namespace {

[[noreturn]] void BadValue(const std::string& column, std::string_view text) {
  throw DbError("Valor inválido na coluna " + column + ": " + std::string(text.substr(0, 64)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// bytea in the server's hex output form ("\x4142").
std::string DecodeBytea(std::string_view text, const std::string& column) {
  if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0) BadValue(column, text);
  std::string out;
  out.reserve((text.size() - 2) / 2);
  for (std::size_t i = 2; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) BadValue(column, text);
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace

Field DescribeColumn(std::string name, Oid type, int typmod) {
  Field f;
  f.name = utils::UpperCase(name);
  switch (type) {
    case oid::kVarchar:
    case oid::kBpchar:
      f.kind = FieldKind::Text;
      f.size = typmod >= 4 ? typmod - 4 : 0;
      break;
    case oid::kChar: f.kind = FieldKind::Text; f.size = 1; break;
    case oid::kName: f.kind = FieldKind::Text; f.size = 63; break;
    case oid::kText:
    case oid::kJson:
    case oid::kJsonb: f.kind = FieldKind::Memo; break;
    case oid::kInt2: f.kind = FieldKind::SmallInt; break;
    case oid::kInt4: f.kind = FieldKind::Integer; break;
    case oid::kInt8:
    case oid::kOid: f.kind = FieldKind::LargeInt; break;
    case oid::kNumeric:
      f.kind = FieldKind::FmtBCD;
      f.size = typmod >= 4 ? (typmod - 4) & 0xFFFF : 0;  // the scale
      break;
    case oid::kFloat4:
    case oid::kFloat8: f.kind = FieldKind::Float; break;
    case oid::kDate: f.kind = FieldKind::Date; break;
    case oid::kTime:
    case oid::kTimetz: f.kind = FieldKind::Time; break;
    case oid::kTimestamp:
    case oid::kTimestamptz: f.kind = FieldKind::DateTime; break;
    case oid::kBool: f.kind = FieldKind::Boolean; break;
    case oid::kBytea: f.kind = FieldKind::Blob; break;
    default: f.kind = FieldKind::Text; break;
  }
  return f;
}

Value ReadValue(FieldKind kind, Oid type, std::string_view text, const std::string& column) {
  switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::LargeInt: {
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) BadValue(column, text);
      return v;
    }
    case FieldKind::Float:
    case FieldKind::FmtBCD: {
      double v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec == std::errc::result_out_of_range) return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      if (ec != std::errc() || p != text.data() + text.size()) BadValue(column, text);
      return v;
    }
    case FieldKind::Boolean: return text == "t";
    case FieldKind::Date: {
      auto d = ParseIsoDate(text);
      if (!d) BadValue(column, text);
      return *d;
    }
    case FieldKind::Time: {
      auto t = ParseIsoTime(text);
      if (!t) BadValue(column, text);
      return *t;
    }
    case FieldKind::DateTime: {
      auto dt = ParseIsoDateTime(text);
      if (!dt) BadValue(column, text);
      return *dt;
    }
    case FieldKind::Blob: return DecodeBytea(text, column);
    default:
      if (type == oid::kBpchar) {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      }
      return std::string(text);
  }
}

std::string ParameterText(const Value& v, Oid type, bool& binary, const std::string& name) {
  binary = type == oid::kBytea;
  if (binary) return ValueToText(v);  // a string's bytes as they are
  if (type == oid::kBool) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0 ? "true" : "false";
    if (const auto* d = std::get_if<double>(&v)) return *d != 0 ? "true" : "false";
  }
  if (const auto* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d)) throw DbError("Número inválido no parâmetro " + name + ".");
  }
  if (const auto* date = std::get_if<Date>(&v); date && !IsValidDate(*date))
    throw DbError("Data inválida no parâmetro " + name + ".");
  if (const auto* time = std::get_if<Time>(&v); time && !IsValidTime(*time))
    throw DbError("Hora inválida no parâmetro " + name + ".");
  if (const auto* dt = std::get_if<DateTime>(&v); dt && (!IsValidDate(dt->date) || !IsValidTime(dt->time)))
    throw DbError("Data inválida no parâmetro " + name + ".");
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::optional<NumericKind> kind;
    if (type == oid::kInt2) kind = NumericKind::Integer16;
    if (type == oid::kInt4 || type == oid::kOid) kind = NumericKind::Integer32;
    if (type == oid::kInt8) kind = NumericKind::Integer64;
    if (type == oid::kNumeric || type == oid::kFloat4 || type == oid::kFloat8) kind = NumericKind::Decimal;
    if (kind && !TextFitsNumber(*s, *kind))
      throw DbError("Valor não numérico no parâmetro " + name + ": " + *s, false, false, true);
  }
  std::string text = ValueToText(v);
  if (text.find('\0') != std::string::npos)
    throw DbError("O parâmetro " + name + " contém um caractere nulo, que só cabe em colunas binárias.");
  return text;
}

}  // namespace navro::db::postgres
