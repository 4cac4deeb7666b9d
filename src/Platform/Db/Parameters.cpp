/*
 * Rewrites ":name" parameters in one left-to-right pass, copying quoted text and comments through
 * SkipQuotedOrComment untouched and replacing each parameter with "?" or "$n". ConvertParameters
 * gives the new text and the parameter names. OrderParameters matches those names to the query's
 * values. BindQuery joins the two steps and leaves the text alone when the query binds nothing.
 */
#include "Platform/Db/Parameters.h"

#include "Platform/Db/SqlText.h"
#include "Utils/Text.h"

namespace navro::db {

namespace {
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
}  // namespace

ConvertedSql ConvertParameters(std::string_view sql, PlaceholderStyle style) {
  ConvertedSql out;
  out.sql.reserve(sql.size() + 8);
  SqlLexOptions lex;
  // The Numbered style switches on the lexer's postgresQuotes option; the Question style lexes
  // without it.
  lex.postgresQuotes = style == PlaceholderStyle::Numbered;

  std::size_t i = 0;
  while (i < sql.size()) {
    std::size_t skipped = SkipQuotedOrComment(sql, i, lex);
    if (skipped != i) {
      out.sql.append(sql, i, skipped - i);
      i = skipped;
      continue;
    }
    char c = sql[i];
    if (c != ':') {
      out.sql += c;
      ++i;
      continue;
    }
    // Both colons are copied together, so in "a::b" the second colon is never read as the start of
    // ":b".
    if (i + 1 < sql.size() && sql[i + 1] == ':') {  // a "::" cast
      out.sql += "::";
      i += 2;
      continue;
    }
    // A lone ":" at the end, or one before a digit as in ":1", stays as plain text.
    if (i + 1 >= sql.size() || !IsNameStart(sql[i + 1])) {
      out.sql += c;
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < sql.size() && IsIdentifierChar(sql[end])) ++end;
    std::string name(sql.substr(i + 1, end - i - 1));
    if (style == PlaceholderStyle::Question) {
      // The offset is taken before the "?" is appended, so it points at the "?" itself.
      out.positions.push_back(out.sql.size());
      out.sql += '?';
      out.names.push_back(std::move(name));
    } else {
      std::size_t n = 0;
      while (n < out.names.size() && !utils::EqualsNoCase(out.names[n], name)) ++n;
      if (n == out.names.size()) out.names.push_back(std::move(name));
      out.sql += '$';
      out.sql += std::to_string(n + 1);
    }
    i = end;
  }
  return out;
}

std::vector<const Value*> OrderParameters(const std::vector<std::string>& names, const Query& q) {
  std::vector<const Value*> values;
  values.reserve(names.size());
  for (const auto& name : names) {
    const Value* found = nullptr;
    for (const auto& [n, v] : q.params) {
      if (utils::EqualsNoCase(n, name)) {
        found = &v;
        break;
      }
    }
    if (!found) throw DbError("Parâmetro sem valor: " + name);
    values.push_back(found);
  }
  return values;
}

BoundSql BindQuery(const Query& q, PlaceholderStyle style) {
  BoundSql out;
  // With no bound values, names and values stay empty and the text is not scanned at all.
  if (q.params.empty()) {
    out.sql = q.sql;
    return out;
  }
  ConvertedSql converted = ConvertParameters(q.sql, style);
  out.values = OrderParameters(converted.names, q);
  out.sql = std::move(converted.sql);
  out.names = std::move(converted.names);
  return out;
}

}  // namespace navro::db
