#include "Providers/PrepareSQL.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Providers/PrepareSQLSteps.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::providers {

namespace dialect {

using db::Dialect;
constexpr std::size_t npos = std::string::npos;

static bool IsBlankOrBreak(char c) { return c == ' ' || c == '\n' || c == '\r'; }

void ReplaceAllNoCase(std::string& s, std::string_view from, std::string_view to, std::size_t start) {
  if (from.empty()) return;
  std::string out;
  std::size_t pos = start, last = 0;
  while ((pos = utils::FindNoCase(s, from, pos)) != npos) {
    out.append(s, last, pos - last);
    out += to;
    pos += from.size();
    last = pos;
  }
  if (last == 0 && out.empty()) return;
  out.append(s, last, npos);
  s = std::move(out);
}

// The same, compared exactly.
static void ReplaceAllFrom(std::string& s, std::string_view from, std::string_view to, std::size_t start) {
  std::size_t pos = start;
  while ((pos = s.find(from, pos)) != npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

std::string LineBreaksAsSpaces(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// ---- 1. SUBSTRING(e FROM s FOR n) -> SUBSTR(e,s,n) ------------------------

std::size_t ClosingParenthesis(std::string_view s, std::size_t begin) {
  std::string t(s.substr(begin));
  for (;;) {
    std::size_t close = t.find(')');
    std::size_t open = t.find('(');
    if (close == npos) return npos;
    if (open == npos || open > close) return begin + close;
    t[close] = '#';
    t[open] = '!';
  }
}

void ConvertSubstring(std::string& s) {
  std::size_t from = 0;
  for (;;) {
    std::size_t start = utils::FindNoCase(s, "SUBSTRING", from);
    if (start == npos) return;
    std::size_t exprBegin = start + 9;
    from = start + 6;  // the "SUBSTR" that stays; inner calls are found next
    std::size_t fromKw = utils::FindNoCase(s, " FROM ", exprBegin);
    if (fromKw == npos) continue;
    std::size_t startBegin = fromKw + 6;
    std::size_t forKw = utils::FindNoCase(s, " FOR ", startBegin);
    if (forKw == npos) continue;
    std::size_t lengthBegin = forKw + 5;
    std::size_t close = ClosingParenthesis(s, lengthBegin);
    if (close == npos) continue;
    std::string call = "SUBSTR" + s.substr(exprBegin, fromKw - exprBegin) + "," +
                       s.substr(startBegin, forKw - startBegin) + "," +
                       s.substr(lengthBegin, close + 1 - lengthBegin);
    s.replace(start, close + 1 - start, call);
  }
}

// ---- 2. HORA[timestamp,flag] ----------------------------------------------

// What the macro with this inside ("value,flag") stands for.
static std::string TimeMacroValue(std::string_view inside, Dialect driver) {
  std::size_t comma = inside.find(',');
  // Without a comma the whole inside is the flag (and the value is empty).
  std::string value(comma == npos ? std::string_view() : inside.substr(0, comma));
  std::string flagText(comma == npos ? inside : inside.substr(comma + 1));
  bool flag = false;
  if (!utils::TryStrToBool(flagText, flag)) throw std::runtime_error("'" + flagText + "' is not a valid boolean value");
  if (!flag && driver == Dialect::FB) return utils::Trim(value.size() > 10 ? value.substr(10) : "");
  return value;
}

// A macro written in the code itself.
void ConvertTimeMacro(std::string& s, Dialect driver) {
  std::size_t from = 0;
  for (;;) {
    std::size_t start = s.find("HORA[", from);
    if (start == npos) return;
    std::size_t close = s.find(']', start + 5);
    if (close == npos) return;
    std::string macro = s.substr(start, close + 1 - start);
    std::string replacement = TimeMacroValue(std::string_view(macro).substr(5, macro.size() - 6), driver);
    ReplaceAllFrom(s, macro, replacement, start);
    from = start + replacement.size();
  }
}

// True for "MM/DD/YYYY hh:nn:ss" in digits, the value HoraSQL writes.
static bool IsMacroTimestamp(std::string_view v) {
  static constexpr std::string_view kShape = "00/00/0000 00:00:00";
  if (v.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (kShape[i] == '0' ? (v[i] < '0' || v[i] > '9') : v[i] != kShape[i]) return false;
  return true;
}

// The macro as HoraSQL writes it between quotes: a literal that holds
// "HORA[" + timestamp, then "," + flag or nothing, then "]" and nothing else.
// Any other text in a literal is a value and stays as it is.
static std::optional<std::string> LiteralTimeMacro(std::string_view content, Dialect driver) {
  if (!content.starts_with("HORA[") || !content.ends_with("]")) return std::nullopt;
  const std::string_view inside = content.substr(5, content.size() - 6);
  if (!IsMacroTimestamp(inside.substr(0, 19)) || (inside.size() > 19 && inside[19] != ',') ||
      inside.find(']') != npos)
    return std::nullopt;
  return TimeMacroValue(inside, driver);
}

// ---- 3. Date and timestamp literals ---------------------------------------

static std::optional<int> Piece(std::string_view s, std::size_t pos, std::size_t len) {
  int v = 0;
  if (!utils::TryStrToInt(utils::Trim(s.substr(pos, len)), v)) return std::nullopt;
  return v;
}

// The converted content of one literal, or nullopt when it is not a month-
// first date or timestamp with a valid calendar date and time.
static std::optional<std::string> ConvertDateLiteral(std::string_view c, Dialect driver) {
  std::size_t slashes = 0;
  for (char ch : c) slashes += ch == '/';
  if (slashes != 2) return std::nullopt;
  bool isTimestamp = c.size() == 19 && c.find(':') != npos;
  if (c.size() != 10 && !isTimestamp) return std::nullopt;
  auto month = Piece(c, 0, 2), day = Piece(c, 3, 2), year = Piece(c, 6, 4);
  if (!month || !day || !year || !utils::IsValidDate(*year, *month, *day)) return std::nullopt;
  std::string time;
  if (isTimestamp) {
    auto hour = Piece(c, 11, 2), minute = Piece(c, 14, 2), second = Piece(c, 17, 2);
    if (!hour || !minute || !second || !utils::IsValidTime(*hour, *minute, *second)) return std::nullopt;
    time = " " + std::to_string(*hour) + ":" + std::to_string(*minute) + ":" + std::to_string(*second);
  }
  char buf[64];
  if (driver == Dialect::Ora) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%d", *day, *month, *year);
  } else {
    std::snprintf(buf, sizeof buf, "%d-%d-%d", *year, *month, *day);
  }
  return buf + time;
}

// ---- 2 and 3 inside one string literal ------------------------------------

// A string literal ('...' with its quotes) as the database should get it: a
// time macro replaced by its value, then (not FB) a date or timestamp
// converted. Only a literal whose whole content is such a value changes.
void PrepareLiteral(std::string& literal, Dialect driver) {
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') return;  // not a closed literal
  std::string content = literal.substr(1, literal.size() - 2);
  bool changed = false;
  if (auto value = LiteralTimeMacro(content, driver)) {
    content = std::move(*value);
    changed = true;
  }
  if (driver != Dialect::FB) {
    std::size_t blanks = 0;  // leading blanks stay in front of the converted value
    while (blanks < content.size() && static_cast<unsigned char>(content[blanks]) <= ' ') ++blanks;
    if (auto converted = ConvertDateLiteral(std::string_view(content).substr(blanks), driver)) {
      content = content.substr(0, blanks) + *converted;
      changed = true;
    }
  }
  if (changed) literal = "'" + content + "'";
}

// ---- 4. LIST[expr, 'sep', order] ------------------------------------------

// `inside` is hidden text (SqlLiterals): the separator is the first string
// literal after the expression, and the new literals are added hidden.
static std::string ListReplacement(std::string_view inside, Dialect driver, SqlLiterals& literals) {
  std::size_t comma = inside.find(',');
  std::string expr(comma == npos ? inside : inside.substr(0, comma));
  std::string separator, order;
  if (comma != npos) {
    for (std::size_t i = comma + 1; i < inside.size(); ++i) {
      std::size_t end = 0;
      auto literal = literals.LiteralAt(inside, i, end);
      if (!literal) continue;
      separator = std::move(*literal);
      std::size_t c2 = inside.find(',', end);
      if (c2 != npos) order = inside.substr(c2 + 1);
      break;
    }
  }
  const std::string quotedSep = literals.Add(separator);
  switch (driver) {
    case Dialect::FB:
      return "LIST(" + expr + ", " + quotedSep + ")";
    case Dialect::PG:
      return "STRING_AGG(" + expr + ", " + quotedSep + ")";
    case Dialect::Ora:
      break;
  }
  // Oracle has no DISTINCT here: the inner REGEXP_REPLACE drops repeated
  // neighbouring values, the outer one doubled separators.
  ReplaceAllNoCase(expr, "DISTINCT", "");
  return "REGEXP_REPLACE( REGEXP_REPLACE( XMLAGG(XMLELEMENT(E," + expr + "," + quotedSep + ").EXTRACT(" +
         literals.Add("//text()") + ") ORDER BY " + order + ").GETCLOBVAL() ," +
         literals.Add("([^" + separator + "]+)(" + separator + "\\1)*(" + separator + "|$)") + ", " +
         literals.Add("\\1\\3") + ") ," + literals.Add("(" + separator + separator + ")") + "," + literals.Add("") +
         ") ";
}

void ConvertListMacro(std::string& s, Dialect driver, SqlLiterals& literals) {
  std::size_t from = 0;
  for (;;) {
    std::size_t start = s.find("LIST[", from);
    if (start == npos) return;
    std::size_t close = s.find(']', start + 5);
    if (close == npos) return;
    std::string macro = s.substr(start, close + 1 - start);
    std::string replacement = ListReplacement(std::string_view(macro).substr(5, macro.size() - 6), driver, literals);
    ReplaceAllFrom(s, macro, replacement, start);
    from = start + replacement.size();
  }
}

// ---- 5. Oracle aliases ----------------------------------------------------

// True when the text after an "AS" starts with a CAST target type.
static bool IsCastTarget(std::string_view rest) {
  std::string head = utils::UpperCase(utils::Trim(LineBreaksAsSpaces(rest))).substr(0, 7);
  return head == "DECIMAL" || head == "INTEGER" || head == "VARCHAR" || head == "NUMERIC" ||
         head.rfind("DATE", 0) == 0 || head.rfind("TIME", 0) == 0;
}

// Oracle refuses AS before a table alias. An "AS" is dropped when it follows
// a ")" (blanks and line breaks between) and is followed by a blank, a line
// break or "(", unless a CAST target follows. Every other "AS" (CASE, BASE,
// NOME AS N) stays as written. The scan ends at an "AS" that starts the text
// or ends it.
void RemoveAliasAs(std::string& s) {
  std::size_t from = 0;
  for (;;) {
    std::size_t p = utils::FindNoCase(s, "AS", from);
    if (p == npos || p == 0 || p + 2 == s.size()) return;
    std::size_t k = p;
    while (k > 0 && IsBlankOrBreak(s[k - 1])) --k;
    bool afterParenthesis = k > 0 && s[k - 1] == ')';
    char next = s[p + 2];
    bool removable = afterParenthesis && (IsBlankOrBreak(next) || next == '(') &&
                     !IsCastTarget(std::string_view(s).substr(p + 2));
    if (removable) {
      s.erase(p, 2);
      from = p;
    } else {
      from = p + 2;
    }
  }
}

// ---- 6. Oracle empty texts ------------------------------------------------

// Oracle stores the empty text as NULL, so comparisons with '' become NULL
// tests. In an UPDATE or DELETE only the WHERE part is treated: an assignment
// of '' in a SET clause stays.
void ConvertEmptyTexts(std::string& s) {
  ReplaceAllFrom(s, "<> ''", " IS NOT NULL ", 0);
  ReplaceAllFrom(s, "<>''", " IS NOT NULL ", 0);
  std::string view = LineBreaksAsSpaces(s);
  if (view.find("''") == npos) return;
  std::size_t offset = 0;
  bool statement = (utils::ContainsNoCase(view, "UPDATE") && utils::ContainsNoCase(view, "SET")) ||
                   (utils::ContainsNoCase(view, "DELETE") && utils::ContainsNoCase(view, "FROM"));
  if (statement && utils::ContainsNoCase(view, "WHERE")) offset = utils::FindNoCase(view, "WHERE");
  std::string part = s.substr(offset);
  for (;;) {
    std::string partView = LineBreaksAsSpaces(part);
    std::size_t p = partView.find("= ''"), len = 4;
    if (p == npos) {
      p = partView.find("=''");
      len = 3;
    }
    if (p == npos) break;
    if (p > 0 && (part[p - 1] == '>' || part[p - 1] == '<'))
      part.replace(p - 1, len + 1, " IS NOT NULL ");
    else
      part.replace(p, len, " IS NULL ");
  }
  s = s.substr(0, offset) + part;
}

// ---- 7. Oracle POSITION -> INSTR ------------------------------------------

void ConvertPosition(std::string& s) {
  if (!utils::ContainsNoCase(s, "POSITION(") && !utils::ContainsNoCase(s, "POSITION (")) return;
  ReplaceAllNoCase(s, "POSITION (", "POSITION(");
  std::size_t from = 0;
  for (;;) {
    std::size_t start = s.find("POSITION(", from);
    if (start == npos) return;
    std::size_t args = start + 9;
    from = args;
    // The first "," or " IN " and the first ")", outside quoted literals, so
    // that POSITION(',' IN X) and POSITION(')' IN X) read right.
    std::size_t comma = npos, in = npos, close = npos;
    bool quoted = false;
    for (std::size_t i = args; i < s.size(); ++i) {
      char c = s[i];
      if (c == '\'') {
        quoted = !quoted;
        continue;
      }
      if (quoted) continue;
      if (c == ')') {
        close = i;
        break;
      }
      if (comma == npos && in == npos) {
        if (c == ',')
          comma = i;
        else if (utils::EqualsNoCase(std::string_view(s).substr(i, 4), " IN "))
          in = i;
      }
    }
    if (close == npos || (comma == npos && in == npos)) continue;
    std::size_t split = comma != npos ? comma : in;
    std::size_t hayBegin = comma != npos ? comma + 1 : in + 4;
    std::string call = "INSTR(" + s.substr(hayBegin, close - hayBegin) + "," + s.substr(args, split - args) + ")";
    s.replace(start, close + 1 - start, call);
    from = start + 6;  // after "INSTR(": a POSITION inside the haystack is converted next
  }
}

}  // namespace dialect

using namespace dialect;  // NOLINT: the steps are this file's own

std::string PrepareSQL(std::string_view sql, db::Dialect driver) {
  // The rewrites below read and change the code only; string literals are
  // prepared one by one, as whole values.
  SqlLiterals literals;
  std::string s = literals.Hide(sql);
  for (std::string& part : literals.Parts()) PrepareLiteral(part, driver);
  if (driver != Dialect::FB) ConvertSubstring(s);
  ConvertTimeMacro(s, driver);
  ConvertListMacro(s, driver, literals);
  if (driver == Dialect::Ora) {
    RemoveAliasAs(s);
    ConvertEmptyTexts(s);
    ConvertPosition(s);
  }
  return literals.Restore(s);
}

std::string HoraSQL(const db::DateTime& hora, bool timestamp) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "HORA[%02d/%02d/%04d %02d:%02d:%02d,%s]", hora.date.month, hora.date.day,
                hora.date.year, hora.time.hour, hora.time.minute, hora.time.second, timestamp ? "-1" : "0");
  return buf;
}

db::Dialect DialectFromDriverName(std::string_view name) {
  if (utils::EqualsNoCase(name, "FB")) return Dialect::FB;
  if (utils::EqualsNoCase(name, "PG")) return Dialect::PG;
  if (utils::EqualsNoCase(name, "Ora")) return Dialect::Ora;
  throw std::invalid_argument("Unknown database driver \"" + std::string(name) + "\"");
}

}  // namespace navro::providers
