#pragma once
// JSON request bodies loaded into in-memory tables, and field lists built
// from JSON.
//
// A source object is loaded as one row, a source array as one row per object
// (arrays inside it are flattened). For every field of the target, in field
// order, the member keyed by the lower-case field name (exact, case-sensitive
// match) sets it; fields without a member and read-only fields are left
// alone. JSON null clears a field. By kind:
//   text kinds        the text; a number's literal; true/false as "true"/"false"
//   integer kinds     "" -> 0; else a 32-bit integer (64-bit for LargeInt),
//                     otherwise "Campo em formato inválido: <field>"
//   boolean           true/false, a number (non-zero is true) or a boolean
//                     text; anything else leaves the field unchanged
//   float, BCD kinds  a JSON number as it is; a text with its first "."
//                     read as the decimal comma ("1234.56", "1,5"; "1.234,56"
//                     fails with "Campo em formato inválido: <field>")
//   date              "" clears; "dd/mm/yyyy"; anything else: today's date
//   date-time         "" clears; "dd/mm/yyyy[ hh:nn[:ss]]"; anything else:
//                     today at midnight
//   time              characters 1-2, 4-5 and 7-8 are hour, minute and
//                     second; a conversion error otherwise
//   blob kinds        a JSON string, stored as its UTF-8 bytes
//   nested dataset    "JSONObject": an object loaded into the nested current
//                     row; "JSONArray": an array replacing all nested rows
//   other kinds       "Cannot find type for field \"<Name>\""
// A row is stored only when all its fields were read: after an error the
// target holds what it held before that row.
#include <boost/json/value.hpp>

#include "Converter/ConverterException.h"
#include "Platform/Db/DataSet.h"

namespace navro::converter {

class TJSONConverter {
 public:
  // `source` (an object or an array) must outlive the converter. Throws
  // EDataSetConverterException "JSON Value Uninformed." when it is null or
  // a JSON null.
  explicit TJSONConverter(const boost::json::value* source);

  // Appends the source's objects as new rows.
  void FillDataSet(db::DataSet& target) const;
  // Edits rows instead: a single object edits the current row; the objects
  // of an array edit rows 1, 2, ... of a target with more than one row (and
  // are appended past its end); an empty target gets a new row.
  void FillCurrentRecord(db::DataSet& target) const;
  // Creates the fields of an empty target without fields from an array shaped
  // like TDataSetConverter::FieldsToJSON's output. Errors: "To convert a
  // structure only JSONArray is allowed.", "The DataSet can not be active."
  // (the target has rows), "The DataSet can not have predefined Fields.",
  // "Size not defined for field \"<name>\"." (text kinds need a size > 0),
  // "Cannot find type for field \"<name>\"" (DataType is not a kind).
  void BuildFields(db::DataSet& target) const;

 private:
  const boost::json::value* source_;
};

}  // namespace navro::converter
