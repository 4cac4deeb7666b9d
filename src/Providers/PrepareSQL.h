#pragma once
// The house SQL dialect made fit for the configured database.
//
// Services write SQL once, in Firebird syntax plus two macros (HORA[...] and
// LIST[...]), and pass the finished text through PrepareSQL right before it
// runs. The rewriting is textual: fixed patterns searched and replaced in a
// fixed order, no SQL parsing beyond telling code from quoted text. String
// literals, quoted identifiers and comments are never rewritten, with one
// exception: a string literal whose whole content is a time macro or a date.
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Value.h"

namespace navro::providers {

// Rewrites `sql` for `driver`. In the code, in this order:
//  1. (not FB) SUBSTRING(e FROM s FOR n)  -> SUBSTR(e,s,n)
//  2. (all)    HORA[...] written outside quotes, replaced as in a literal below
//  3. (all)    LIST[e, 'sep', order] -> LIST / STRING_AGG / XMLAGG form
//  4. (Ora)    AS dropped before aliases that follow a ")" (CAST targets keep it)
//  5. (Ora)    <> '' -> IS NOT NULL, = '' -> IS NULL (only in the WHERE part
//              of an UPDATE or DELETE)
//  6. (Ora)    POSITION(a, b) and POSITION(a IN b) -> INSTR(b,a)
// A string literal changes only when its whole content is
//  a. (all)    the time macro as HoraSQL writes it, 'HORA[MM/DD/YYYY hh:nn:ss,flag]':
//              the timestamp; on FB with a false flag the time of day alone;
//  b. (not FB) then, or from the start, a 'MM/DD/YYYY' or 'MM/DD/YYYY hh:nn:ss'
//              date -> PG 'YYYY-M-D h:n:s', Ora 'DD/MM/YYYY h:n:s' (leading
//              blanks kept; invalid dates stay).
// Any other literal stays byte for byte, whatever it spells: a value quoted
// with QuotedStr cannot change the statement.
// Throws std::runtime_error "'x' is not a valid boolean value" when the flag
// of a HORA[] macro is not a boolean text (a number, "True" or "False").
// Malformed constructs (a SUBSTRING without FROM/FOR, a macro without "]")
// are left as they stand for the database to report.
std::string PrepareSQL(std::string_view sql, db::Dialect driver);

// The time macro of `hora`: "HORA[MM/DD/YYYY hh:nn:ss,-1]" when `timestamp`
// is true, "HORA[MM/DD/YYYY hh:nn:ss,0]" otherwise. Written between quotes
// into SQL, PrepareSQL turns it into a timestamp literal, or on FB without
// the flag into the time of day.
std::string HoraSQL(const db::DateTime& hora, bool timestamp);

// The dialect of a driver name: "FB", "PG" or "Ora" (any case).
// Throws std::invalid_argument for any other name.
db::Dialect DialectFromDriverName(std::string_view name);

}  // namespace navro::providers
