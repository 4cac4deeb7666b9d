#pragma once
// SQL and JSON helpers that the resource services share.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"
#include "Providers/Fields.h"
#include "Providers/SqlParams.h"

namespace navro::services {

// The SQL kit every service uses (src/Providers).
using providers::FieldIsNull;
using providers::FieldNumber;
using providers::FieldText;
using providers::FieldValue;
using providers::SetFieldValue;
using providers::SqlParams;

// The rows with lower-case keys; throws "Nenhum registro encontrado." when there are none.
boost::json::array RowsOrNotFound(const db::DataSet& rows);

// True when the text is empty after trimming.
bool Blank(std::string_view text);

// Parses a request body that must be a JSON array.
boost::json::array ParseBodyArray(std::string_view body);

// An in-memory table with exactly the columns of `table`, filled from the
// body array (every element appended; the cursor ends on the last).
db::DataSet LoadBody(providers::TProviderConnection& conn, const std::string& table, const boost::json::array& body);

// [{"resultado": text, "codigo": code}] — the answer of create operations.
boost::json::array CreatedAnswer(std::string_view resultado, std::string_view codigo);

// The create of a master-data row with a generated code.
struct NewRowRule {
  std::string logicalTable;                                     // "CADCOR"
  std::string codeColumn;                                       // "COR"
  int codeSize = 0;                                             // zero-padded width of the code
  std::vector<std::pair<std::string, std::string>> required;    // column, message when blank
  std::string logScreen;                                        // audit-log screen
  std::function<std::string(const std::string& code, const db::DataSet& row)> logText;
  std::string answer;                                           // "resultado" of the answer
};

// Loads the body's rows into the table's columns; on the last one checks the
// required columns, takes the next code, inserts it and writes the audit row,
// all committed together. Answers [{"resultado": answer, "codigo": code}].
boost::json::array CreateWithNextCode(providers::TProviderConnection& conn, const NewRowRule& rule,
                                      std::string_view body, const std::string& empresa);

}  // namespace navro::services
