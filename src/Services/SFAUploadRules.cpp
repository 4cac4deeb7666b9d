/*
 * Turns the text members of an upload into typed column values without touching a database.
 * MemberText renders a JSON member as text, and TrataCampo drops the surrounding quotes and
 * "NULL". TrataCampoValor reads decimals, and TrataCampoDado picks the conversion from the column
 * kind. Dates and times that do not read fall back to the Agora of the upload. CommaText joins
 * lists with quoting.
 */
#include "Services/SFAUploadRules.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::sfa {

namespace {

// These kinds take the truncated-integer path in TrataCampoDado.
bool IntegerKind(db::FieldKind k) {
  using K = db::FieldKind;
  return k == K::SmallInt || k == K::Integer || k == K::ShortInt || k == K::LongWord || k == K::LargeInt ||
         k == K::AutoInc;
}

bool DecimalKind(db::FieldKind k) {
  using K = db::FieldKind;
  return k == K::Float || k == K::Currency || k == K::Single || k == K::BCD || k == K::FmtBCD;
}

// "hh:nn" or "hh:nn:ss" (one or two digits each), checked against the clock.
bool ParseTimeOfDay(std::string_view text, utils::Time& out) {
  const std::string t = utils::Trim(text);
  std::vector<int> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = t.find(':', start);
    const std::string piece = t.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    int n = 0;
    // A piece must be one or two digits: "8:5" gives 8,5. A fourth piece fails, as in "1:2:3:4",
    // and so does an empty one, as in "1:2:".
    if (piece.empty() || piece.size() > 2 || !utils::TryStrToInt(piece, n) || n < 0 || parts.size() == 3) return false;
    parts.push_back(n);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2) return false;
  // Missing seconds are 0, so "8:05" becomes 08:05:00.
  if (parts.size() == 2) parts.push_back(0);
  if (!utils::IsValidTime(parts[0], parts[1], parts[2])) return false;
  out = utils::Time{parts[0], parts[1], parts[2], 0};
  return true;
}

}  // namespace

std::string MemberText(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::string: return std::string(v.get_string());
    case boost::json::kind::int64: return std::to_string(v.get_int64());
    case boost::json::kind::uint64: return std::to_string(v.get_uint64());
    case boost::json::kind::double_: return utils::FloatToStr(v.get_double());
    case boost::json::kind::bool_: return v.get_bool() ? "true" : "false";
    case boost::json::kind::null: return "null";
    default: throw std::runtime_error("Valor inválido: objeto ou lista onde se esperava um campo.");
  }
}

std::string TrataCampo(std::string_view valor, bool maiusculas) {
  if (utils::UpperCase(valor) == "NULL") return "";
  std::string_view s = valor;
  // Each end is checked on its own: "\"AB" gives AB.
  if (!s.empty() && s.front() == '"') s.remove_prefix(1);
  if (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return maiusculas ? utils::UpperCase(s) : std::string(s);
}

double TrataCampoValor(std::string_view valor) {
  std::string s(valor);
  // Only the first dot is turned into the separator.
  if (const auto dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
  // For example, "12." becomes "12," and then "12", which reads as 12.
  if (!s.empty() && s.back() == ',') s.pop_back();
  double value = 0;
  // Text that is no number, or that reads to a value that is not finite, gives 0.
  if (!utils::TryStrToFloat(s, value, ',') || !std::isfinite(value)) return 0;
  return value;
}

utils::Date DataZero() { return utils::Date{1899, 12, 30}; }

db::Value TrataCampoDado(db::FieldKind kind, std::string_view valor, const Agora& agora) {
  using K = db::FieldKind;
  const std::string texto = TrataCampo(valor);
  if (IntegerKind(kind)) {
    // Truncation goes toward zero: "-3.7" gives -3.
    const double n = std::trunc(TrataCampoValor(texto));
    constexpr double kLimit = 9.2e18;  // beyond it the number fits no integer column
    // Magnitudes of 9.2e18 or more become 0, which keeps the cast within the int64 range.
    return static_cast<std::int64_t>(std::fabs(n) < kLimit ? n : 0);
  }
  if (DecimalKind(kind)) return TrataCampoValor(texto);
  if (kind == K::Date || kind == K::DateTime || kind == K::Timestamp) {
    // Blank text gives DataZero with a default time; text that does not read gives today with a
    // default time.
    utils::DateTime dt{DataZero(), {}};
    if (!utils::Trim(texto).empty()) {
      const auto parsed = utils::ParseDateTime(texto);
      dt = parsed ? *parsed : utils::DateTime{agora.hoje, {}};
    }
    // A Date column keeps only the date part.
    if (kind == K::Date) return dt.date;
    return dt;
  }
  if (kind == K::Time) {
    utils::Time t;
    // Text that does not read gives agora.hora.
    return ParseTimeOfDay(texto, t) ? t : agora.hora;
  }
  // Every other kind gets the text upper-cased, since TrataCampo is called with its default.
  return texto;
}

std::string CommaText(const std::vector<std::string>& entries) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ",";
    const std::string& e = entries[i];
    // An entry without a blank, comma or quote goes in bare, so {"A B","C"} gives "A B" in quotes
    // followed by ,C. An empty entry adds nothing, so {"","a"} gives ",a".
    if (e.find_first_of(" ,\"") == std::string::npos) {
      out += e;
      continue;
    }
    out += '"' + utils::ReplaceAll(e, "\"", "\"\"") + '"';
  }
  return out;
}

}  // namespace navro::services::sfa
