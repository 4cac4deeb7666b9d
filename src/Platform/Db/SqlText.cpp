#include "Platform/Db/SqlText.h"

namespace navro::db {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// End of a quoted run that starts at `pos` with `quote`; a doubled quote stands
// for itself. With `backslash`, a backslash escapes the next character.
std::size_t SkipQuoted(std::string_view sql, std::size_t pos, char quote, bool backslash) {
  std::size_t i = pos + 1;
  while (i < sql.size()) {
    char c = sql[i];
    if (backslash && c == '\\') {
      i += 2;
      continue;
    }
    if (c == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

// $tag$ ... $tag$ (tag possibly empty). Returns pos when no dollar quote starts here.
std::size_t SkipDollarQuoted(std::string_view sql, std::size_t pos) {
  if (pos > 0 && IsIdentifierChar(sql[pos - 1])) return pos;  // RDB$DATABASE, $1 inside names
  std::size_t i = pos + 1;
  while (i < sql.size() && IsLetter(sql[i])) ++i;
  if (i >= sql.size() || sql[i] != '$') return pos;
  std::string_view tag = sql.substr(pos, i - pos + 1);
  std::size_t end = sql.find(tag, i + 1);
  return end == std::string_view::npos ? sql.size() : end + tag.size();
}

}  // namespace

bool IsIdentifierChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '$'; }

std::size_t SkipQuotedOrComment(std::string_view sql, std::size_t pos, const SqlLexOptions& opt) {
  if (pos >= sql.size()) return pos;
  char c = sql[pos];
  if (c == '\'') return SkipQuoted(sql, pos, '\'', false);
  if (c == '"') return SkipQuoted(sql, pos, '"', false);
  if (c == '-' && pos + 1 < sql.size() && sql[pos + 1] == '-') {
    std::size_t end = sql.find('\n', pos);
    return end == std::string_view::npos ? sql.size() : end + 1;
  }
  if (c == '/' && pos + 1 < sql.size() && sql[pos + 1] == '*') {
    std::size_t end = sql.find("*/", pos + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  if (opt.postgresQuotes) {
    if ((c == 'E' || c == 'e') && pos + 1 < sql.size() && sql[pos + 1] == '\'' &&
        (pos == 0 || !IsIdentifierChar(sql[pos - 1])))
      return SkipQuoted(sql, pos + 1, '\'', true);
    if (c == '$') return SkipDollarQuoted(sql, pos);
  }
  return pos;
}

std::vector<std::string> SplitStatements(std::string_view script, const SqlLexOptions& opt) {
  std::vector<std::string> out;
  std::size_t start = 0;
  bool hasCode = false;  // the current piece holds more than blanks and comments
  auto flush = [&](std::size_t end) {
    if (hasCode) {
      std::string_view piece = script.substr(start, end - start);
      while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= ' ') piece.remove_prefix(1);
      while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= ' ') piece.remove_suffix(1);
      out.emplace_back(piece);
    }
    hasCode = false;
  };
  std::size_t i = 0;
  while (i < script.size()) {
    std::size_t skipped = SkipQuotedOrComment(script, i, opt);
    if (skipped != i) {
      char c = script[i];
      if (c != '-' && c != '/') hasCode = true;  // quotes are code, comments are not
      i = skipped;
      continue;
    }
    char c = script[i];
    if (c == ';') {
      flush(i);
      start = i + 1;
    } else if (static_cast<unsigned char>(c) > ' ') {
      hasCode = true;
    }
    ++i;
  }
  flush(script.size());
  return out;
}

}  // namespace navro::db
