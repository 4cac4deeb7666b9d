#pragma once
// The house SQL dialect made fit for the configured database.
//
// Services write SQL once, in Firebird syntax plus two macros (HORA[...] and
// LIST[...]), and pass the finished text through PrepareSQL right before it
// runs. The rewriting is purely textual: fixed patterns searched and replaced
// in a fixed order, no SQL parsing.
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Value.h"

namespace navro::providers {

// Rewrites `sql` for `driver`, in this order:
//  1. (not FB) SUBSTRING(e FROM s FOR n)  -> SUBSTR(e,s,n)
//  2. (all)    HORA[MM/DD/YYYY hh:nn:ss,flag] -> the timestamp; on FB with a
//              false flag the time of day alone
//  3. (not FB) quoted 'MM/DD/YYYY' and 'MM/DD/YYYY hh:nn:ss' literals ->
//              PG 'YYYY-M-D h:n:s', Ora 'DD/MM/YYYY h:n:s' (invalid dates stay)
//  4. (all)    LIST[e, 'sep', order] -> LIST / STRING_AGG / XMLAGG form
//  5. (Ora)    AS dropped before aliases that follow a ")" (CAST targets keep it)
//  6. (Ora)    <> '' -> IS NOT NULL, = '' -> IS NULL (only in the WHERE part
//              of an UPDATE or DELETE)
//  7. (Ora)    POSITION(a, b) and POSITION(a IN b) -> INSTR(b,a)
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
