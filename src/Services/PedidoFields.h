#pragma once
// Field access on the current row of the in-memory order tables and small
// SQL-text pieces shared by the sales-order service files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "Platform/Db/Connection.h"
#include "Platform/Db/DataSet.h"
#include "Platform/Db/Value.h"

namespace navro::services::pedido {

// The field's value as text ("" for null or an absent field).
std::string Text(const db::DataSet& rows, std::string_view field);
// The field's value as a number: numbers as they are, numeric texts read with
// "." or "," as decimal point; 0 for null, absent or not numeric.
double Number(const db::DataSet& rows, std::string_view field);
// True when the field is null or absent.
bool IsNull(const db::DataSet& rows, std::string_view field);
// Sets a field of the current row; throws when the table has no such column.
void Set(db::DataSet& rows, std::string_view field, db::Value value);

// A value as number (see Number).
double AsNumber(const db::Value& v);

// Values from outside travel as bound parameters. PrepareSQL rewrites SQL
// text without regard to quotes (its HORA[...] and LIST[...] macros are
// found inside literals too), so a value quoted into the text could still
// change the statement; a parameter never reaches that rewriting.
class Binds {
 public:
  // The placeholder (":P1", ":P2", ...) of a new parameter holding `value`;
  // a text up to kMaxCastLength bytes as "CAST(:Pn AS VARCHAR(length))".
  std::string operator()(db::Value value);
  // "\nAND <column> = :Pn" when the value is not blank, else "".
  std::string Equals(std::string_view column, std::string_view value);
  // The statement with every parameter bound.
  db::Query Query(std::string sql) const;

  static constexpr std::size_t kMaxCastLength = 8000;

 private:
  std::vector<db::Value> values_;
};

// The text of a body member ("" when absent or null): strings as they are,
// other values as their JSON text.
std::string MemberText(const boost::json::object& obj, std::string_view key);

// A filter date from the query string ("dd/mm/yyyy[ hh:nn[:ss]]"); nullopt
// when blank; throws `message` when it does not read.
std::optional<db::DateTime> FilterDate(const std::string& text, const std::string& message);

// Throws `message` when a text holds one of PrepareSQL's macro openings
// ("HORA[", "LIST[", in any case). For texts that reach SQL statements this
// service does not build itself, such as the user name of an audit row.
void CheckLogText(std::string_view text, const std::string& message);

// The situation filter over an item aggregate aliased `agg` (columns QTDE,
// FATURADO, CANCELADO): "P" open, "F" invoiced, "C" cancelled, else nothing.
std::string SituacaoFilter(const std::string& situacao, const std::string& agg);

}  // namespace navro::services::pedido
