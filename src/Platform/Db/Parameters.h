#pragma once
// ":NAME" parameters in SQL text, turned into the placeholders of a client
// library. Quoted strings, quoted identifiers, comments and "::" casts are
// left alone.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::db {

enum class PlaceholderStyle {
  Question,  // "?" per occurrence (Firebird, ODBC)
  Numbered,  // "$1", "$2", ... one number per distinct name (PostgreSQL)
};

struct ConvertedSql {
  std::string sql;
  // Question: one name per "?" in order. Numbered: the name of $1, $2, ...
  // Names are spelled as in the SQL text, without ":".
  std::vector<std::string> names;
  // Question: the offset in `sql` of each "?", so that a driver can rewrite one.
  std::vector<std::size_t> positions;
};

// A parameter is ":" followed by a letter or "_" and then letters, digits, "_"
// or "$", outside quotes and comments, and not part of "::".
ConvertedSql ConvertParameters(std::string_view sql, PlaceholderStyle style);

// The values of `names` in order, looked up in the query's parameters without
// regard to case (the first binding of a name wins). Throws DbError naming
// the first parameter without a value.
std::vector<const Value*> OrderParameters(const std::vector<std::string>& names, const Query& q);

// The SQL text a client library gets for a query, with the values of its
// placeholders in order. A query without bound values goes as written: SQL
// that declares no parameters may still hold ":name" (the variables of
// Firebird procedure bodies).
struct BoundSql {
  std::string sql;
  std::vector<std::string> names;
  std::vector<const Value*> values;  // point into the query
};
BoundSql BindQuery(const Query& q, PlaceholderStyle style);

}  // namespace navro::db
