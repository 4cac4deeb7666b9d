#pragma once
// Rows of a dataset as JSON: the API's row format. One object per row, one
// member per visible field, keyed by the field name in the chosen case, the
// value chosen by the field kind:
//
//   text kinds            string               null -> ""
//   integer kinds         number               null -> 0
//   boolean               true/false           null -> false
//     (origin "Integer")  0/1                  null -> 0
//   float, BCD kinds      number               null -> 0
//   date, date-time       "DD/MM/YYYY"         null -> ""
//   time, timestamp       "hh:nn:ss"           null -> null
//   blob kinds, GUID      string               null -> ""
//   nested dataset        origin "JSONObject": its current row (null when
//                         empty); "JSONArray": all its rows ([] when empty);
//                         other origins: member omitted
//   other kinds           EDataSetConverterException
//                         "Cannot find type for field \"<key>\""
#include <optional>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "Converter/ConverterException.h"
#include "Platform/Db/DataSet.h"

namespace navro::converter {

// How keys are written. Every response of the API uses ncLowerCase; any value
// other than 0 and 1 keeps the field names as they are.
enum NameCase : int { ncLowerCase = 0, ncUpperCase = 1, ncAsIs = 2 };

class TDataSetConverter {
 public:
  // `source` must outlive the converter. Throws EDataSetConverterException
  // "DataSet Uninformed." when it is null.
  explicit TDataSetConverter(const db::DataSet* source);

  // The current row (the last one when the cursor is past the end);
  // nullopt when the dataset has no rows.
  std::optional<boost::json::object> RowToJSON(int nameCase = ncLowerCase) const;
  // Every row in order; nullopt when the dataset has no rows. The cursor is
  // left where it was.
  std::optional<boost::json::array> RowsToJSON(int nameCase = ncLowerCase) const;
  // [{"FieldName": name, "DataType": kind name, "Size": size}, ...];
  // nullopt when the dataset has no fields.
  std::optional<boost::json::array> FieldsToJSON() const;

 private:
  const db::DataSet* source_;
};

}  // namespace navro::converter
