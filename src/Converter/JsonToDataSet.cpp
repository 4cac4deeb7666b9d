/*
 * Loads parsed JSON into a DataSet. Load sends an object to LoadObject and an array to LoadArray,
 * which recurses into inner arrays and passes each object on with a running count. LoadObject
 * picks the row to edit or starts a new one, fills a copy column by column through ReadField, and
 * then writes the copy back or appends it. ReadField converts by field kind and recurses into
 * nested datasets through the same loaders. BuildFields instead checks field definitions and adds
 * them all at the end.
 */
#include "Converter/JsonToDataSet.h"

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "Converter/FieldOrigin.h"
#include "Platform/Json/Writer.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::converter {

namespace {

using db::FieldKind;
using db::Value;
namespace bj = boost::json;

// Never returns. The message carries the lower-case member key, not the field's own name as the
// unknown-kind error does.
[[noreturn]] void InvalidFormat(const std::string& key) {
  throw EDataSetConverterException("Campo em formato inválido: " + key);
}

// The text of a member: a string as it is, a number's literal, true/false as
// words, an object or array as its JSON text.
std::string TextOf(const bj::value& jv) {
  switch (jv.kind()) {
    case bj::kind::string: return std::string(jv.get_string().data(), jv.get_string().size());
    case bj::kind::int64: return std::to_string(jv.get_int64());
    case bj::kind::uint64: return std::to_string(jv.get_uint64());
    case bj::kind::double_: return json::FormatJsonNumber(jv.get_double());
    case bj::kind::bool_: return jv.get_bool() ? "true" : "false";
    // Null reads as empty text. ReadField catches null before converting, so this case serves
    // BuildFields' members.
    case bj::kind::null: return "";
    default: return json::WriteJson(jv);
  }
}

Value ReadInteger(const bj::value& jv, const db::Field& f, const std::string& key) {
  std::string text = TextOf(jv);
  if (text.empty()) return std::int64_t{0};
  // Only LargeInt is parsed into 64 bits; every other integer kind goes through an int parse.
  // Either way the stored value is int64, and an empty text reads as 0.
  if (f.kind == FieldKind::LargeInt) {
    std::int64_t v = 0;
    if (!utils::TryStrToInt64(text, v)) InvalidFormat(key);
    return v;
  }
  int v = 0;
  if (!utils::TryStrToInt(text, v)) InvalidFormat(key);
  return std::int64_t{v};
}

Value ReadFloat(const bj::value& jv, const std::string& key) {
  if (jv.is_double()) return jv.get_double();
  if (jv.is_int64()) return static_cast<double>(jv.get_int64());
  if (jv.is_uint64()) return static_cast<double>(jv.get_uint64());
  std::string text = TextOf(jv);
  if (text.empty()) return 0.0;
  // The text is read with "," as decimal separator; its first "." is taken
  // for one, so "1234.56" and "1,5" read and "1.234,56" does not.
  if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
  double v = 0;
  if (!utils::TryStrToFloat(text, v, ',')) InvalidFormat(key);
  return v;
}

// Hour, minute and second from characters 1-2, 4-5 and 7-8.
Value ReadTime(const bj::value& jv) {
  std::string text = TextOf(jv);
  // Each piece is two characters at a fixed offset, so "08:30:00" gives 8, 30 and 0. With "08:30"
  // the third piece is empty, fails to parse and throws. An empty text throws too, so unlike the
  // date kinds it does not clear the field.
  auto piece = [&](std::size_t pos) {
    std::string p = pos < text.size() ? text.substr(pos, 2) : std::string();
    int v = 0;
    if (!utils::TryStrToInt(p, v)) throw EDataSetConverterException("'" + p + "' is not a valid integer value");
    return v;
  };
  int hour = piece(0), minute = piece(3), second = piece(6);
  // Out-of-range parts such as 25:00:00 are rejected here; milliseconds are always 0.
  if (!utils::IsValidTime(hour, minute, second)) throw EDataSetConverterException("Invalid argument to time encode");
  return db::Time{hour, minute, second, 0};
}

// Declared ahead because ReadField loads nested datasets through these while LoadObject calls
// ReadField.
void LoadArray(const bj::array& source, db::DataSet& target, bool editRows);
void LoadObject(const bj::object& source, db::DataSet& target, std::size_t count, bool editRows);

// Sets field `col` of `row` from its member `jv`.
void ReadField(const bj::value& jv, const db::Field& f, std::size_t col, const std::string& key,
               db::DataSet& target, db::DataSet::Row& row) {
  // Null clears every kind except a nested dataset, whose rows stay as they were.
  if (jv.is_null()) {
    if (f.kind != FieldKind::DataSet) row[col] = std::monostate{};
    return;
  }
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::WideText:
    case FieldKind::WideMemo:
      row[col] = TextOf(jv);
      return;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::ShortInt:
    case FieldKind::LongWord:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
      row[col] = ReadInteger(jv, f, key);
      return;
    case FieldKind::Boolean: {
      bool b = false;
      // A value that is none of these writes nothing, so the copy keeps its old value. A number is
      // true when non-zero, so 0.0 gives false and 2 gives true.
      if (jv.is_bool()) row[col] = jv.get_bool();
      else if (jv.is_number()) row[col] = jv.to_number<double>() != 0;
      else if (jv.is_string() && utils::TryStrToBool(TextOf(jv), b)) row[col] = b;
      return;
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::BCD:
    case FieldKind::FmtBCD:
      row[col] = ReadFloat(jv, key);
      return;
    case FieldKind::Date: {
      std::string text = TextOf(jv);
      if (text.empty()) row[col] = std::monostate{};
      else row[col] = utils::ParseDate(text).value_or(utils::Today());
      return;
    }
    case FieldKind::DateTime:
    case FieldKind::Timestamp: {
      std::string text = TextOf(jv);
      if (text.empty()) row[col] = std::monostate{};
      else row[col] = utils::ParseDateTime(text).value_or(db::DateTime{utils::Today(), db::Time{}});
      return;
    }
    case FieldKind::Time:
      row[col] = ReadTime(jv);
      return;
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Stream:
      // Only JSON strings are accepted; a number or an object raises InvalidFormat rather than
      // being stored as text.
      if (!jv.is_string()) InvalidFormat(key);
      row[col] = TextOf(jv);
      return;
    case FieldKind::DataSet:
      switch (NestedOriginOf(f.origin)) {
        case NestedOrigin::JSONObject:
          if (!jv.is_object()) InvalidFormat(key);
          // Works on the nested table directly, not on the row copy. With count 0 and editing on,
          // it edits the nested current row, or appends one when the nested table is empty.
          LoadObject(jv.get_object(), target.nested(col), 0, true);
          return;
        case NestedOrigin::JSONArray: {
          if (!jv.is_array()) InvalidFormat(key);
          db::DataSet& nested = target.nested(col);
          // Old nested rows are removed first and each element is appended with editing off, so
          // the array replaces the contents; [] leaves the nested table empty.
          nested.clearRows();
          LoadArray(jv.get_array(), nested, false);
          return;
        }
        case NestedOrigin::Unknown:
          return;
      }
      return;
    default:
      throw EDataSetConverterException("Cannot find type for field \"" + f.name + "\"");
  }
}

// Loads one object. `count` is the running count of the array it came from
// (0 for a lone object): with more than one row in the target, row `count`
// (1-based) is the one edited.
void LoadObject(const bj::object& source, db::DataSet& target, std::size_t count, bool editRows) {
  const auto& fields = target.fields();
  const std::size_t rows = target.rowCount();

  // The row being edited, or none when a new row is to be appended.
  std::optional<std::size_t> editRow;
  if (editRows && rows > 0) {
    // Inside an array, count 2 on a 3-row target edits index 1, while count 4 is past the end, so
    // editRow stays empty and the object is appended. A lone object, or any object on a one-row
    // target, edits the current row, clamped to the last row when the cursor is past the end.
    if (count > 0 && rows > 1)
      editRow = count <= rows ? std::optional<std::size_t>(count - 1) : std::nullopt;
    else
      editRow = target.recNo() < rows ? target.recNo() : rows - 1;
  }

  // Work on a copy so that a failing field leaves the row as it was.
  db::DataSet::Row row = editRow ? target.rows()[*editRow] : db::DataSet::Row(fields.size());
  row.resize(fields.size());
  for (std::size_t col = 0; col < fields.size(); ++col) {
    const db::Field& f = fields[col];
    // Members must be keyed by the lower-case name exactly: field "Nome" is set by member "nome",
    // never by "Nome".
    std::string key = utils::LowerCase(f.name);
    auto it = source.find(key);
    if (it == source.end() || f.readOnly) continue;
    ReadField(it->value(), f, col, key, target, row);
  }

  if (editRow) {
    // The cursor moves to the edited row because value(col) writes the current row, and it stays
    // there afterwards.
    target.moveTo(*editRow);
    for (std::size_t col = 0; col < row.size(); ++col) target.value(col) = std::move(row[col]);
  } else {
    target.appendRow(std::move(row));
  }
}

void LoadArray(const bj::array& source, db::DataSet& target, bool editRows) {
  std::size_t count = 0;
  for (const bj::value& item : source) {
    if (!target.empty()) ++count;
    // An inner array loads into the same target with its own count starting at 0, which flattens
    // [[{...}],[{...}]] into rows.
    if (item.is_array())
      LoadArray(item.get_array(), target, editRows);
    else if (item.is_object())
      LoadObject(item.get_object(), target, count, editRows);
    else
      throw EDataSetConverterException("Invalid JSON: array elements must be objects.");
  }
}

void Load(const bj::value& source, db::DataSet& target, bool editRows) {
  if (source.is_object())
    LoadObject(source.get_object(), target, 0, editRows);
  else if (source.is_array())
    LoadArray(source.get_array(), target, editRows);
  else
    throw EDataSetConverterException("Invalid JSON: an object or an array is expected.");
}

}  // namespace

TJSONConverter::TJSONConverter(const boost::json::value* source) : source_(source) {
  if (!source_ || source_->is_null()) throw EDataSetConverterException("JSON Value Uninformed.");
}

void TJSONConverter::FillDataSet(db::DataSet& target) const { Load(*source_, target, false); }

void TJSONConverter::FillCurrentRecord(db::DataSet& target) const { Load(*source_, target, true); }

void TJSONConverter::BuildFields(db::DataSet& target) const {
  if (!source_->is_array()) throw EDataSetConverterException("To convert a structure only JSONArray is allowed.");
  if (!target.empty()) throw EDataSetConverterException("The DataSet can not be active.");
  if (!target.fields().empty()) throw EDataSetConverterException("The DataSet can not have predefined Fields.");

  // Definitions are collected first and added only after all of them have passed the checks, so
  // one bad entry adds no field at all.
  std::vector<db::Field> fields;
  for (const bj::value& item : source_->get_array()) {
    if (!item.is_object())
      throw EDataSetConverterException("Invalid field definition: a JSON object is expected.");
    const bj::object& def = item.get_object();
    // A missing member gives "", and a number gives its literal, so "Size": 20 and "Size": "20"
    // read alike.
    auto member = [&](std::string_view name) {
      auto it = def.find(name);
      return it == def.end() ? std::string() : TextOf(it->value());
    };
    db::Field f;
    f.name = member("FieldName");
    // Names follow the position among the definitions, so an unnamed third definition becomes
    // "Field3".
    if (f.name.empty()) f.name = "Field" + std::to_string(fields.size() + 1);
    if (!utils::TryStrToInt(member("Size"), f.size)) f.size = 0;
    f.kind = db::FieldKindFromName(member("DataType"));
    // The size check runs before the kind check, so an unsized text field reports the size error.
    if ((f.kind == FieldKind::Text || f.kind == FieldKind::WideText) && f.size <= 0)
      throw EDataSetConverterException("Size not defined for field \"" + f.name + "\".");
    if (f.kind == FieldKind::Unknown)
      throw EDataSetConverterException("Cannot find type for field \"" + f.name + "\"");
    fields.push_back(std::move(f));
  }
  for (auto& f : fields) target.addField(std::move(f));
}

}  // namespace navro::converter
