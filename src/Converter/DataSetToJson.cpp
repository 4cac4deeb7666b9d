#include "Converter/DataSetToJson.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <boost/json.hpp>

#include "Converter/FieldOrigin.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::converter {

namespace {

using db::FieldKind;
using db::Value;

std::string KeyOf(const db::Field& f, int nameCase) {
  switch (nameCase) {
    case ncLowerCase: return utils::LowerCase(f.name);
    case ncUpperCase: return utils::UpperCase(f.name);
    default: return f.name;
  }
}

[[noreturn]] void InvalidValue(const std::string& key) {
  throw EDataSetConverterException("Invalid value for field \"" + key + "\"");
}

// The value readers below accept what the drivers deliver for each kind and
// convert the few other alternatives that make sense; anything else is a
// clear error rather than a wrong answer.

std::string AsText(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return "";
        else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) return utils::FloatToStr(x);
        else if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, db::Date>) return utils::FormatDate(x);
        else if constexpr (std::is_same_v<T, db::Time>) return utils::FormatTime(x);
        else return utils::FormatDate(x.date) + " " + utils::FormatTime(x.time);
      },
      v);
}

std::int64_t AsInt64(const Value& v, const std::string& key) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&v)) {
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
    InvalidValue(key);
  }
  std::int64_t parsed = 0;
  if (auto* s = std::get_if<std::string>(&v); s && utils::TryStrToInt64(*s, parsed)) return parsed;
  InvalidValue(key);
}

double AsDouble(const Value& v, const std::string& key) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  double parsed = 0;
  if (auto* s = std::get_if<std::string>(&v); s && utils::TryStrToFloat(*s, parsed)) return parsed;
  InvalidValue(key);
}

bool AsBool(const Value& v, const std::string& key) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (auto* d = std::get_if<double>(&v)) return *d != 0;
  bool parsed = false;
  if (auto* s = std::get_if<std::string>(&v); s && utils::TryStrToBool(*s, parsed)) return parsed;
  InvalidValue(key);
}

std::string AsDateText(const Value& v, const std::string& key) {
  if (auto* d = std::get_if<db::Date>(&v)) return utils::FormatDate(*d);
  if (auto* dt = std::get_if<db::DateTime>(&v)) return utils::FormatDate(dt->date);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  InvalidValue(key);
}

std::string AsTimeText(const Value& v, const std::string& key) {
  if (auto* t = std::get_if<db::Time>(&v)) return utils::FormatTime(*t);
  if (auto* dt = std::get_if<db::DateTime>(&v)) return utils::FormatTime(dt->time);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  InvalidValue(key);
}

// The key of each field in the chosen case, worked out once per dataset.
std::vector<std::string> KeysOf(const db::DataSet& ds, int nameCase) {
  std::vector<std::string> keys;
  keys.reserve(ds.fields().size());
  for (const db::Field& f : ds.fields()) keys.push_back(KeyOf(f, nameCase));
  return keys;
}

boost::json::object RowObject(const db::DataSet& ds, std::size_t row, int nameCase,
                              const std::vector<std::string>& keys, const boost::json::storage_ptr& sp);

// All rows share one monotonic store: a page of rows costs a few large
// allocations instead of several per value, all released with the array.
boost::json::array AllRows(const db::DataSet& ds, int nameCase) {
  const boost::json::storage_ptr sp = boost::json::make_shared_resource<boost::json::monotonic_resource>();
  const std::vector<std::string> keys = KeysOf(ds, nameCase);
  boost::json::array rows(sp);
  rows.reserve(ds.rowCount());
  for (std::size_t r = 0; r < ds.rowCount(); ++r) rows.emplace_back(RowObject(ds, r, nameCase, keys, sp));
  return rows;
}

std::size_t CurrentRow(const db::DataSet& ds) {
  return ds.recNo() < ds.rowCount() ? ds.recNo() : ds.rowCount() - 1;
}

boost::json::object RowObject(const db::DataSet& ds, std::size_t row, int nameCase,
                              const std::vector<std::string>& keys, const boost::json::storage_ptr& sp) {
  boost::json::object out(sp);
  const auto& fields = ds.fields();
  out.reserve(fields.size());
  const auto& values = ds.rows()[row];
  for (std::size_t col = 0; col < fields.size(); ++col) {
    const db::Field& f = fields[col];
    if (!f.visible) continue;
    const std::string& key = keys[col];
    static const Value kNull;
    const Value& v = col < values.size() ? values[col] : kNull;
    const bool null = db::IsNull(v);
    switch (f.kind) {
      case FieldKind::Text:
      case FieldKind::Memo:
      case FieldKind::WideText:
      case FieldKind::WideMemo:
        out[key] = AsText(v);
        break;
      case FieldKind::SmallInt:
      case FieldKind::Integer:
      case FieldKind::ShortInt:
      case FieldKind::LongWord:
      case FieldKind::AutoInc:
      case FieldKind::LargeInt:
        out[key] = null ? std::int64_t{0} : AsInt64(v, key);
        break;
      case FieldKind::Boolean:
        if (IsIntegerBooleanOrigin(f.origin))
          out[key] = std::int64_t{null ? 0 : (AsBool(v, key) ? 1 : 0)};
        else
          out[key] = null ? false : AsBool(v, key);
        break;
      case FieldKind::Float:
      case FieldKind::Currency:
      case FieldKind::Single:
      case FieldKind::BCD:
      case FieldKind::FmtBCD:
        out[key] = null ? 0.0 : AsDouble(v, key);
        break;
      case FieldKind::Date:
      case FieldKind::DateTime:
        out[key] = null ? std::string() : AsDateText(v, key);
        break;
      case FieldKind::Time:
      case FieldKind::Timestamp:
        if (null)
          out[key] = nullptr;
        else
          out[key] = AsTimeText(v, key);
        break;
      case FieldKind::Blob:
      case FieldKind::Graphic:
      case FieldKind::Stream:
        // Binary content read as text: UTF-8 as it stands, anything else as Latin-1.
        out[key] = null ? std::string() : utils::ToUtf8FromAnsiIfNeeded(AsText(v));
        break;
      case FieldKind::Guid:
        out[key] = AsText(v);
        break;
      case FieldKind::DataSet: {
        const db::DataSet* nested = ds.nestedIfAny(col);
        switch (NestedOriginOf(f.origin)) {
          case NestedOrigin::JSONObject:
            if (nested && !nested->empty())
              out[key] = RowObject(*nested, CurrentRow(*nested), nameCase, KeysOf(*nested, nameCase), sp);
            else
              out[key] = nullptr;
            break;
          case NestedOrigin::JSONArray:
            out[key] = nested ? AllRows(*nested, nameCase) : boost::json::array();
            break;
          case NestedOrigin::Unknown:
            break;
        }
        break;
      }
      case FieldKind::Unknown:
      default:
        throw EDataSetConverterException("Cannot find type for field \"" + key + "\"");
    }
  }
  return out;
}

}  // namespace

TDataSetConverter::TDataSetConverter(const db::DataSet* source) : source_(source) {
  if (!source_) throw EDataSetConverterException("DataSet Uninformed.");
}

std::optional<boost::json::object> TDataSetConverter::RowToJSON(int nameCase) const {
  if (source_->empty()) return std::nullopt;
  return RowObject(*source_, CurrentRow(*source_), nameCase, KeysOf(*source_, nameCase), {});
}

std::optional<boost::json::array> TDataSetConverter::RowsToJSON(int nameCase) const {
  // Rows are read by index, so the cursor never moves.
  if (source_->empty()) return std::nullopt;
  return AllRows(*source_, nameCase);
}

std::optional<boost::json::array> TDataSetConverter::FieldsToJSON() const {
  if (source_->fields().empty()) return std::nullopt;
  boost::json::array out;
  for (const db::Field& f : source_->fields()) {
    boost::json::object item;
    item["FieldName"] = f.name;
    item["DataType"] = std::string(db::FieldKindName(f.kind));
    item["Size"] = f.size;
    out.emplace_back(std::move(item));
  }
  return out;
}

}  // namespace navro::converter
