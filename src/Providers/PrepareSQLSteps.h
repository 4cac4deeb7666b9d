#pragma once
// The single rewrites that PrepareSQL applies, for translators that apply
// them in an order of their own (the component query's dialect).
//
// Every step works on hidden text (SqlLiterals::Hide): string literals,
// quoted identifiers and comments are placeholders that no step reads or
// changes; the string literals are prepared one by one by PrepareLiteral.
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Providers/SqlLiterals.h"

namespace navro::providers::dialect {

// Replaces every occurrence of `from` (compared without regard to ASCII
// case) at or after `start`.
void ReplaceAllNoCase(std::string& s, std::string_view from, std::string_view to, std::size_t start = 0);

// `s` with every carriage return and line feed turned into a blank.
std::string LineBreaksAsSpaces(std::string_view s);

// Index of the ")" that closes a call whose remaining arguments start at
// `begin`: while an "(" comes before the first ")", that pair is set aside.
// npos when none closes it.
std::size_t ClosingParenthesis(std::string_view s, std::size_t begin);

// SUBSTRING(e FROM s FOR n) -> SUBSTR(e,s,n) (for drivers other than FB).
void ConvertSubstring(std::string& s);
// HORA[timestamp,flag] written in the code -> its value (FB with a false
// flag: the time of day). Throws std::runtime_error for a flag that is not
// a boolean text.
void ConvertTimeMacro(std::string& s, db::Dialect driver);
// A string literal ('...' with its quotes) whose whole content is a time
// macro or (not FB) a month-first date or timestamp, as the database takes it.
void PrepareLiteral(std::string& literal, db::Dialect driver);
// LIST[e, 'sep', order] -> LIST / STRING_AGG / the Oracle XMLAGG form; new
// literals are added to `literals`.
void ConvertListMacro(std::string& s, db::Dialect driver, SqlLiterals& literals);
// Oracle: AS dropped before aliases that follow a ")" (CAST targets keep it).
void RemoveAliasAs(std::string& s);
// Oracle: comparisons with '' as NULL tests (only in the WHERE part of an
// UPDATE or DELETE).
void ConvertEmptyTexts(std::string& s);
// Oracle: POSITION(a, b) and POSITION(a IN b) -> INSTR(b,a).
void ConvertPosition(std::string& s);

}  // namespace navro::providers::dialect
