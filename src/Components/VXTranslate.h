#pragma once
// The component query's SQL dialect: the house SQL of PrepareSQL plus UDF_
// functions, WEEK_NUMBER[...], the row-limit macro FIRST[...] and, on
// Oracle, the expansion of alias.* in DISTINCT and GROUP BY selects.
//
// Like PrepareSQL, the translation rewrites the code only: string literals,
// quoted identifiers and comments never change, except a literal whose whole
// content is a time macro or (not FB) a month-first date or timestamp.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::components {

// The names of the non-LOB columns of `table` (upper case as the Oracle
// catalogue spells it), in column order; empty when the table is unknown.
using ColumnCatalogue = std::function<std::vector<std::string>(const std::string& table)>;

// `sql` translated for `driver`, in this order:
//  1. DESCENDING -> DESC
//  2. UDF_LEN, UDF_TRIM, UDF_REPLACE, UDF_DAY(, UDF_MONTH(, UDF_YEAR(,
//     UDF_TRUNC, UDF_UPPER, UDF_STRIP, UDF_ROUNDDEC -> the database's function
//  3. UDF_MINUTESBETWEEN(a, b) -> the minutes between a and b, per driver
//  4. (FB)  UDF_HOUR( / UDF_MINUTE( -> EXTRACT(HOUR / MINUTE FROM
//  5. (PG)  UDF_NVL(x) -> COALESCE(x,0); udf_copy -> SUBSTR
//  6. (Ora) empty-text comparisons, sysdate, current_timestamp, length, nvl,
//           NVL(x,0), substr; in a SELECT the alias rewrite and the alias.*
//           expansion (column names from `columns`); POSITION -> INSTR
//  7. (not FB) ASCII_CHAR -> CHR; SUBSTRING -> SUBSTR; UDF_HOUR, UDF_MINUTE,
//           UDF_DAYNAME -> TO_CHAR
//  8. LIST[...], HORA[...], WEEK_NUMBER[x], FIRST[(select) alias, 'E'|'I', n]
//  9. dates (not FB); UDF_DAYSPAN / UDF_DAYSBETWEEN / DIFERENCAENTREDATAS(a, b)
//     -> ABS(CAST(a-b AS INTEGER)); UDF_WEEKDAY(x); VX_BLOB(x) and
//     dbms_lob.substr(x)
// An alias.* whose alias is not a table of the FROM/JOIN list, or whose table
// has no column in the catalogue, stays as written.
// `columns` is called only on Oracle, only for such a select; it may be empty
// otherwise.
// Throws std::runtime_error "Função não reconhecida.\r\n\r\n" + name +
// "\r\n\r\nImpossível continuar." when a UDF_ function is left, and the
// conversion error of a HORA[] macro whose flag is not a boolean text.
std::string VXTranslate(std::string_view sql, db::Dialect driver, const ColumnCatalogue& columns = {});

}  // namespace navro::components
