#pragma once
// SQL and JSON helpers that the resource services share.
#include <string>
#include <string_view>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"

namespace navro::services {

// The rows with lower-case keys; throws "Nenhum registro encontrado." when there are none.
boost::json::array RowsOrNotFound(const db::DataSet& rows);

// "a;;b" → "'A','B'": entries split at ";", blanks skipped, each upper-cased and quoted.
std::string QuotedCodeList(std::string_view codes);

// True when the text is empty after trimming.
bool Blank(std::string_view text);
// The field's value as text ("" for null or an absent field).
std::string FieldText(const db::DataSet& rows, std::string_view field);

// Parses a request body that must be a JSON array.
boost::json::array ParseBodyArray(std::string_view body);

// An in-memory table with exactly the columns of `table`, filled from the
// body array (every element appended; the cursor ends on the last).
db::DataSet LoadBody(providers::TProviderConnection& conn, const std::string& table, const boost::json::array& body);

// [{"resultado": text, "codigo": code}] — the answer of create operations.
boost::json::array CreatedAnswer(std::string_view resultado, std::string_view codigo);

}  // namespace navro::services
