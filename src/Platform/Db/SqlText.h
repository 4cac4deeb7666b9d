#pragma once
// Lexical helpers over SQL text: where quoted strings, quoted identifiers and
// comments begin and end, so that parameters and statement ends are only
// recognised in the code itself.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace navro::db {

struct SqlLexOptions {
  // PostgreSQL's $tag$...$tag$ strings and E'...' strings with backslash escapes.
  bool postgresQuotes = false;
};

// When a string literal ('...'), a quoted identifier ("..."), a line comment
// (-- to the end of the line) or a block comment (/* ... */) starts at `pos`,
// returns the position just past its end (the text's size when it is not
// closed); otherwise returns `pos`.
std::size_t SkipQuotedOrComment(std::string_view sql, std::size_t pos, const SqlLexOptions& opt = {});

// True for the characters of unquoted identifiers: ASCII letters, digits, "_" and "$".
bool IsIdentifierChar(char c);

// Splits a script into statements on ";" outside quotes and comments. Each
// statement is trimmed; empty statements (and ones holding only comments) are dropped.
std::vector<std::string> SplitStatements(std::string_view script, const SqlLexOptions& opt = {});

}  // namespace navro::db
