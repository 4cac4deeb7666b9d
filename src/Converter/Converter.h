#pragma once
// The dataset-JSON converter: rows to the API's JSON row format and JSON
// request bodies to rows.
//
//   auto rows = TConverter::ForDataSet(query).RowsToJSON(ncLowerCase);
//   TConverter::ForJSON(body).FillDataSet(table);
//
// The converters refer to their source; use them while it lives.
#include <boost/json/value.hpp>

#include "Converter/ConverterException.h"
#include "Converter/DataSetToJson.h"
#include "Converter/JsonToDataSet.h"
#include "Platform/Db/DataSet.h"

namespace navro::converter {

class TConverter {
 public:
  static TDataSetConverter ForDataSet(const db::DataSet& source) { return TDataSetConverter(&source); }
  static TJSONConverter ForJSON(const boost::json::value& source) { return TJSONConverter(&source); }
};

}  // namespace navro::converter
