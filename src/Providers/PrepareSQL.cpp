#include "Providers/PrepareSQL.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::providers {

namespace {

using db::Dialect;
constexpr std::size_t npos = std::string::npos;

// Stands for the first "/" of a date already converted for Oracle while the
// literals are walked, so that a converted date is not read again. Bytes that
// never occur in UTF-8 text.
constexpr std::string_view kDateMarker = "\xFF\xFE\xFF";

bool IsBlankOrBreak(char c) { return c == ' ' || c == '\n' || c == '\r'; }

// Replaces every occurrence of `from` (compared without regard to ASCII case)
// at or after `start`.
void ReplaceAllNoCase(std::string& s, std::string_view from, std::string_view to, std::size_t start = 0) {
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
void ReplaceAllFrom(std::string& s, std::string_view from, std::string_view to, std::size_t start) {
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

// Index of the ")" that closes a call whose remaining arguments start at
// `begin`: while an "(" comes before the first ")", that pair is set aside.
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

void ConvertTimeMacro(std::string& s, Dialect driver) {
  std::size_t from = 0;
  for (;;) {
    std::size_t start = s.find("HORA[", from);
    if (start == npos) return;
    std::size_t close = s.find(']', start + 5);
    if (close == npos) return;
    std::string macro = s.substr(start, close + 1 - start);
    std::string_view inside = std::string_view(macro).substr(5, macro.size() - 6);
    std::size_t comma = inside.find(',');
    // Without a comma the whole inside is the flag (and the value is empty).
    std::string value(comma == npos ? std::string_view() : inside.substr(0, comma));
    std::string flagText(comma == npos ? inside : inside.substr(comma + 1));
    bool flag = false;
    if (!utils::TryStrToBool(flagText, flag))
      throw std::runtime_error("'" + flagText + "' is not a valid boolean value");
    std::string replacement = value;
    if (!flag && driver == Dialect::FB) replacement = utils::Trim(value.size() > 10 ? value.substr(10) : "");
    ReplaceAllFrom(s, macro, replacement, start);
    from = start + replacement.size();
  }
}

// ---- 3. Date and timestamp literals ---------------------------------------

std::optional<int> Piece(std::string_view s, std::size_t pos, std::size_t len) {
  int v = 0;
  if (!utils::TryStrToInt(utils::Trim(s.substr(pos, len)), v)) return std::nullopt;
  return v;
}

// The converted content of one literal, or nullopt when it is not a month-
// first date or timestamp with a valid calendar date and time.
std::optional<std::string> ConvertDateLiteral(std::string_view c, Dialect driver) {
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
    std::snprintf(buf, sizeof buf, "%02d%s%02d/%d", *day, std::string(kDateMarker).c_str(), *month, *year);
  } else {
    std::snprintf(buf, sizeof buf, "%d-%d-%d", *year, *month, *day);
  }
  return buf + time;
}

void ConvertDateLiterals(std::string& s, Dialect driver) {
  std::size_t pos = 0;
  for (;;) {
    std::size_t open = s.find('\'', pos);
    if (open == npos) break;
    std::size_t close = s.find('\'', open + 1);
    if (close == npos) break;
    std::size_t contentBegin = open + 1;
    while (contentBegin < close && static_cast<unsigned char>(s[contentBegin]) <= ' ') ++contentBegin;
    std::string content = s.substr(contentBegin, close - contentBegin);
    auto converted = ConvertDateLiteral(content, driver);
    if (!converted) {
      pos = close + 1;
      continue;
    }
    // Every occurrence in the whole text. No occurrence spans the opening
    // quote (the content holds no quote), so the two halves are done apart
    // and the walk resumes right after this literal.
    std::string head = s.substr(0, open), rest = s.substr(open);
    ReplaceAllNoCase(head, content, *converted);
    ReplaceAllNoCase(rest, content, *converted);
    pos = head.size() + (contentBegin - open) + converted->size() + 1;
    s = head + rest;
  }
  if (driver == Dialect::Ora && s.find('\'') != npos) ReplaceAllFrom(s, kDateMarker, "/", 0);
}

// ---- 4. LIST[expr, 'sep', order] ------------------------------------------

std::string ListReplacement(std::string_view inside, Dialect driver) {
  std::size_t comma = inside.find(',');
  std::string expr(comma == npos ? inside : inside.substr(0, comma));
  std::string separator, order;
  if (comma != npos) {
    std::size_t q1 = inside.find('\'', comma);
    std::size_t q2 = q1 == npos ? npos : inside.find('\'', q1 + 1);
    if (q2 != npos) {
      separator = inside.substr(q1 + 1, q2 - q1 - 1);
      std::size_t c2 = inside.find(',', q2 + 1);
      if (c2 != npos) order = inside.substr(c2 + 1);
    }
  }
  const std::string quotedSep = utils::QuotedStr(separator);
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
         utils::QuotedStr("//text()") + ") ORDER BY " + order + ").GETCLOBVAL() ," +
         utils::QuotedStr("([^" + separator + "]+)(" + separator + "\\1)*(" + separator + "|$)") + ", " +
         utils::QuotedStr("\\1\\3") + ") ," + utils::QuotedStr("(" + separator + separator + ")") + "," +
         utils::QuotedStr("") + ") ";
}

void ConvertListMacro(std::string& s, Dialect driver) {
  std::size_t from = 0;
  for (;;) {
    std::size_t start = s.find("LIST[", from);
    if (start == npos) return;
    std::size_t close = s.find(']', start + 5);
    if (close == npos) return;
    std::string macro = s.substr(start, close + 1 - start);
    std::string replacement = ListReplacement(std::string_view(macro).substr(5, macro.size() - 6), driver);
    ReplaceAllFrom(s, macro, replacement, start);
    from = start + replacement.size();
  }
}

// ---- 5. Oracle aliases ----------------------------------------------------

// True when the text after an "AS" starts with a CAST target type.
bool IsCastTarget(std::string_view rest) {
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

}  // namespace

std::string PrepareSQL(std::string_view sql, db::Dialect driver) {
  std::string s(sql);
  if (driver != Dialect::FB) ConvertSubstring(s);
  ConvertTimeMacro(s, driver);
  if (driver != Dialect::FB) ConvertDateLiterals(s, driver);
  ConvertListMacro(s, driver);
  if (driver == Dialect::Ora) {
    RemoveAliasAs(s);
    ConvertEmptyTexts(s);
    ConvertPosition(s);
  }
  return s;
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
