#pragma once
// Values from a request reach SQL only as bound parameters. A statement built
// with SqlParams holds placeholders ":P1", ":P2", ... and the values travel
// beside the text, so neither quoting nor the dialect preparation can change
// what the statement does.
//
// No placeholder carries a cast: the database gives each parameter the type
// of what it meets (PostgreSQL infers it, Firebird describes it), so a code
// compared with a customer's numeric column works as well as with ours.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Value.h"

namespace navro::providers {

class SqlParams {
 public:
  // The placeholder of a new parameter holding `value` (":P1", ":P2", ...).
  std::string operator()(db::Value value);

  // Optional filters of list queries after "WHERE 1=1"; "" when the value is
  // blank, so an absent filter adds nothing.
  // "\nAND <column> = :Pn"
  std::string Equals(std::string_view column, std::string_view value);
  // "\nAND UPPER(<column>) LIKE :Pn" holding "%<VALUE>%" (value upper-cased).
  std::string Like(std::string_view column, std::string_view value);

  // "a;;b" → ":P1,:P2" holding "A" and "B": entries split at ";", blanks
  // skipped, each upper-cased. "" when no entry is left.
  std::string CodeList(std::string_view codes);

  // The statement `sql` with every parameter bound.
  db::Query Bind(std::string sql) const;

  bool empty() const { return values_.empty(); }

 private:
  std::vector<db::Value> values_;
};

// Runs `query` on `conn`. A bound value the database refused before the
// statement ran (the text "abc" against a customer's numeric code column)
// matches no row: the result is empty, as against a text column.
db::DataSet OpenMatching(db::Connection& conn, const db::Query& query);

}  // namespace navro::providers
