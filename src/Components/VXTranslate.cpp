#include "Components/VXTranslate.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "Providers/PrepareSQLSteps.h"
#include "Utils/Text.h"

namespace navro::components {

namespace {

using db::Dialect;
using providers::SqlLiterals;
using providers::dialect::ClosingParenthesis;
using providers::dialect::LineBreaksAsSpaces;
using providers::dialect::ReplaceAllNoCase;
constexpr std::size_t npos = std::string::npos;

// Rewrites every call `name` + "(" args ")" by `rewrite(args)`, the call
// ending at the ")" that closes it (nested pairs set aside) or, with
// `firstParenthesis`, at the first ")". Every occurrence of a call's text
// (any case) is replaced at once; calls nested in the result are taken next.
template <typename Rewrite>
void RewriteCalls(std::string& s, std::string_view name, bool firstParenthesis, Rewrite rewrite) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t start = utils::FindNoCase(s, name, from);
    if (start == npos) return;
    const std::size_t args = start + name.size();
    const std::size_t close = firstParenthesis ? s.find(')', args) : ClosingParenthesis(s, args);
    if (close == npos) return;  // left for the database to report
    const std::string call = s.substr(start, close + 1 - start);
    const std::string replacement = rewrite(s.substr(args, close - args));
    ReplaceAllNoCase(s, call, replacement, start);
    from = start;
  }
}

// Replaces every occurrence of the macro `name` + inside + "]" by `rewrite(inside)`.
template <typename Rewrite>
void RewriteMacros(std::string& s, std::string_view name, Rewrite rewrite) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t start = s.find(name, from);
    if (start == npos) return;
    const std::size_t close = s.find(']', start + name.size());
    if (close == npos) return;
    const std::string macro = s.substr(start, close + 1 - start);
    const std::string replacement = rewrite(macro.substr(name.size(), macro.size() - name.size() - 1));
    std::size_t pos = start;
    while ((pos = s.find(macro, pos)) != npos) {
      s.replace(pos, macro.size(), replacement);
      pos += replacement.size();
    }
    from = start + replacement.size();
  }
}

// ---- 2 to 7: functions ----------------------------------------------------

void RenameUdfs(std::string& s) {
  static constexpr std::pair<std::string_view, std::string_view> kRenames[] = {
      {"UDF_LEN", "CHAR_LENGTH"},           {"UDF_TRIM", "TRIM"},
      {"UDF_REPLACE", "REPLACE"},           {"UDF_DAY(", "EXTRACT(DAY FROM "},
      {"UDF_MONTH(", "EXTRACT(MONTH FROM "}, {"UDF_YEAR(", "EXTRACT(YEAR FROM "},
      {"UDF_TRUNC", "TRUNC"},               {"UDF_UPPER", "UPPER"},
      {"UDF_STRIP", "REPLACE"},             {"UDF_ROUNDDEC", "ROUND"},
  };
  if (!utils::ContainsNoCase(s, "UDF_")) return;
  for (const auto& [from, to] : kRenames) ReplaceAllNoCase(s, from, to);
}

void ConvertMinutesBetween(std::string& s, Dialect driver) {
  RewriteCalls(s, "UDF_MINUTESBETWEEN(", false, [driver](const std::string& args) {
    const std::size_t comma = args.find(',');
    const std::string a = args.substr(0, comma);
    const std::string b = comma == npos ? std::string() : args.substr(comma + 1);
    switch (driver) {
      case Dialect::FB: return "ABS(TRUNC((" + a + "-" + b + ") / 60))";
      case Dialect::PG: return "ABS(TRUNC(EXTRACT(EPOCH FROM " + a + " - " + b + ") / 60)) ";
      case Dialect::Ora: break;
    }
    return "ABS(TRUNC((CAST(" + a + " AS DATE)-CAST(" + b + " AS DATE))*1440))";
  });
}

void ConvertNvl(std::string& s, std::string_view function) {
  RewriteCalls(s, "UDF_NVL(", false,
               [function](const std::string& x) { return std::string(function) + "(" + x + ",0)"; });
}

void ConvertToChar(std::string& s, SqlLiterals& literals) {
  static constexpr std::pair<std::string_view, std::string_view> kFormats[] = {
      {"UDF_HOUR(", "HH24"}, {"UDF_MINUTE(", "MI"}, {"UDF_DAYNAME(", "DAY"}};
  for (const auto& [name, format] : kFormats) {
    const std::string quoted = literals.Add(format);
    RewriteCalls(s, name, false, [&quoted](const std::string& x) { return "(TO_CHAR((" + x + ")," + quoted + "))"; });
  }
}

// ---- 6: Oracle alias.* ----------------------------------------------------

// Table names keyed by alias (upper case): the two words after each
// " FROM " and " JOIN ".
std::map<std::string, std::string> AliasList(const std::string& s) {
  std::string text = s;
  ReplaceAllNoCase(text, "\r\n", "  ");
  text = utils::UpperCase(utils::Trim(text));
  std::map<std::string, std::string> aliases;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t from = text.find(" FROM ", pos), join = text.find(" JOIN ", pos);
    const std::size_t keyword = std::min(from, join);
    if (keyword == npos) return aliases;
    const std::size_t tableBegin = keyword + 6;
    std::size_t tableEnd = text.find(' ', tableBegin);
    if (tableEnd == npos) return aliases;
    const std::size_t aliasBegin = tableEnd + 1;
    std::size_t aliasEnd = text.find(' ', aliasBegin);
    if (aliasEnd == npos) aliasEnd = text.size();
    aliases.emplace(text.substr(aliasBegin, aliasEnd - aliasBegin), text.substr(tableBegin, tableEnd - tableBegin));
    pos = aliasEnd;
  }
}

// alias.* -> alias.A, alias.B, ... for selects with DISTINCT or GROUP BY.
void ExpandStars(std::string& s, const ColumnCatalogue& columns) {
  const std::string upper = utils::UpperCase(s);
  if (upper.find("DISTINCT") == npos && upper.find("GROUP BY") == npos) return;
  if (s.find(".*") != npos) {
    const auto aliases = AliasList(s);
    std::size_t from = 0, star;
    while ((star = s.find(".*", from)) != npos) {
      from = star + 2;
      const std::string before = LineBreaksAsSpaces(s.substr(0, star));
      const std::size_t wordBegin = before.find_last_of(" ,");
      const std::string alias = utils::UpperCase(before.substr(wordBegin == npos ? 0 : wordBegin + 1));
      if (alias.empty() || alias.find(')') != npos) continue;
      const auto table = aliases.find(alias);
      if (table == aliases.end() || !columns) continue;
      const std::vector<std::string> names = columns(table->second);
      if (names.empty()) continue;
      std::string list = "." + utils::Trim(names.front());
      for (std::size_t i = 1; i < names.size(); ++i) list += ", " + alias + "." + utils::Trim(names[i]);
      list += " ";
      s.replace(star, 2, list);
      from = star + list.size();
    }
  }
  std::size_t pos = 0;
  while ((pos = s.find("@@@@@@@@", pos)) != npos) s.replace(pos, 8, "DISTINCT");
}

void OracleRewrites(std::string& s, const ColumnCatalogue& columns) {
  providers::dialect::ConvertEmptyTexts(s);
  ReplaceAllNoCase(s, "current_date", "sysdate");
  ReplaceAllNoCase(s, "current_timestamp", "current_time");
  ReplaceAllNoCase(s, "current_time", "current_timestamp");
  ReplaceAllNoCase(s, "char_length", "length");
  ReplaceAllNoCase(s, "coalesce", "nvl");
  ConvertNvl(s, "NVL");
  ReplaceAllNoCase(s, "udf_copy", "substr");
  if (utils::ContainsNoCase(s, "SELECT")) {
    providers::dialect::RemoveAliasAs(s);
    ExpandStars(s, columns);
  }
  providers::dialect::ConvertPosition(s);
}

// ---- 8: WEEK_NUMBER[x] and FIRST[(select) alias, 'E'|'I', n] ----------------

std::string RowLimit(const std::string& inside, Dialect driver, const SqlLiterals& literals) {
  const std::size_t open = inside.find('('), close = inside.rfind(')');
  if (open == npos || close == npos || close < open) return "FIRST[" + inside + "]";  // for the database to report
  const std::string select = inside.substr(open + 1, close - open - 1);
  // The mode: the first literal 'E' after the select, else the first 'I'.
  char mode = 0;
  std::size_t modeEnd = npos;
  for (char wanted : {'E', 'I'}) {
    for (std::size_t i = close + 1; i < inside.size() && !mode; ++i) {
      std::size_t end = 0;
      auto literal = literals.LiteralAt(inside, i, end);
      if (literal && *literal == std::string(1, wanted)) {
        mode = wanted;
        modeEnd = end;
      }
    }
    if (mode) break;
  }
  const std::size_t aliasEnd = inside.find(',', close);
  const std::string alias = utils::Trim(inside.substr(close + 1, aliasEnd == npos ? npos : aliasEnd - close - 1));
  const std::size_t countComma = mode ? inside.find(',', modeEnd) : npos;
  const std::string n = utils::Trim(countComma == npos ? std::string() : inside.substr(countComma + 1));
  switch (driver) {
    case Dialect::FB:
      return "SELECT FIRST " + n + " " + (select.size() > 6 ? select.substr(6) : std::string());
    case Dialect::PG:
      if (mode == 'I') return "SELECT * FROM (" + select + " LIMIT " + n + ") " + alias;
      return select + " LIMIT " + n;
    case Dialect::Ora:
      break;
  }
  if (mode == 'I') return "SELECT * FROM (" + select + ") WHERE ROWNUM <= " + n;
  const std::string condition = "ROWNUM <= " + n;
  std::string out = select;
  if (std::size_t where = utils::FindNoCase(out, "WHERE"); where != npos) {
    std::size_t after = where + 5;
    if (after < out.size() && (out[after] == ' ' || out[after] == '\r' || out[after] == '\n')) ++after;
    out.insert(after, (after == where + 5 ? " " : "") + condition + " AND ");
  } else if (std::size_t group = utils::FindNoCase(out, "GROUP BY"); group != npos) {
    out.insert(group, " WHERE  " + condition + " ");
  } else if (std::size_t order = utils::FindNoCase(out, "ORDER BY"); order != npos) {
    out.insert(order, " WHERE  " + condition + " ");
  } else {
    out += " WHERE " + condition;
  }
  return out;
}

void ConvertMacros(std::string& s, Dialect driver, SqlLiterals& literals) {
  providers::dialect::ConvertListMacro(s, driver, literals);
  providers::dialect::ConvertTimeMacro(s, driver);
  const std::string iw = literals.Add("IW");
  RewriteMacros(s, "WEEK_NUMBER[", [driver, &iw](const std::string& x) {
    return driver == Dialect::FB ? "EXTRACT(WEEK FROM " + x + ")" : "TO_CHAR(" + x + "," + iw + ")";
  });
  RewriteMacros(s, "FIRST[", [driver, &literals](const std::string& inside) { return RowLimit(inside, driver, literals); });
}

// ---- 9: date functions and VX_BLOB ----------------------------------------

// Every quoted literal of `args` as CAST(literal AS DATE).
std::string LiteralsAsDates(const std::string& args, const SqlLiterals& literals) {
  std::string out;
  for (std::size_t i = 0; i < args.size();) {
    std::size_t end = 0;
    if (literals.LiteralAt(args, i, end)) {
      out += "CAST(" + args.substr(i, end - i) + " AS DATE)";
      i = end;
    } else {
      out += args[i++];
    }
  }
  return out;
}

std::string WithoutParentheses(std::string s) {
  std::erase(s, '(');
  std::erase(s, ')');
  return s;
}

void ConvertDateFunctions(std::string& s, Dialect driver, const SqlLiterals& literals) {
  if (!utils::ContainsNoCase(s, "UDF_")) return;
  ReplaceAllNoCase(s, "UDF_DAYSPAN", "DIFERENCAENTREDATAS");
  ReplaceAllNoCase(s, "UDF_DAYSBETWEEN", "DIFERENCAENTREDATAS");
  RewriteCalls(s, "DIFERENCAENTREDATAS", true, [&literals](const std::string& args) {
    std::string difference = WithoutParentheses(args);
    std::replace(difference.begin(), difference.end(), ',', '-');
    return "ABS(CAST(" + LiteralsAsDates(difference, literals) + " AS INTEGER))";
  });
  RewriteCalls(s, "UDF_WEEKDAY", true, [driver, &literals](const std::string& args) {
    const std::string x = LiteralsAsDates(WithoutParentheses(args), literals);
    return driver == Dialect::FB ? "EXTRACT(WEEKDAY FROM " + x + ")" : "CAST(TO_CHAR(" + x + ", 'D') AS INTEGER)-1";
  });
}

void ConvertBlobs(std::string& s, Dialect driver) {
  ReplaceAllNoCase(s, "dbms_lob.substr", "VX_BLOB");
  RewriteCalls(s, "VX_BLOB", true, [driver](const std::string& args) {
    const std::string x = WithoutParentheses(args);
    return driver == Dialect::Ora ? "dbms_lob.substr(" + x + ") " : x;
  });
}

// A UDF_ function no step knew: refused before the database sees it.
void RefuseUnknownUdf(const std::string& s) {
  const std::size_t udf = utils::FindNoCase(s, "UDF_");
  if (udf == npos) return;
  std::size_t end = udf + 4;
  while (end < s.size() && s[end] != '(' && s[end] != ' ' && s[end] != '\r' && s[end] != '\n') ++end;
  throw std::runtime_error("Função não reconhecida.\r\n\r\n" + s.substr(udf, end - udf) +
                           "\r\n\r\nImpossível continuar.");
}

}  // namespace

std::string VXTranslate(std::string_view sql, Dialect driver, const ColumnCatalogue& columns) {
  SqlLiterals literals;
  std::string s = literals.Hide(sql);
  for (std::string& part : literals.Parts()) providers::dialect::PrepareLiteral(part, driver);

  ReplaceAllNoCase(s, "DESCENDING", "DESC");
  RenameUdfs(s);
  ConvertMinutesBetween(s, driver);
  if (driver == Dialect::FB) {
    ReplaceAllNoCase(s, "UDF_HOUR(", "EXTRACT(HOUR FROM ");
    ReplaceAllNoCase(s, "UDF_MINUTE(", "EXTRACT(MINUTE FROM ");
  }
  if (driver == Dialect::PG) {
    ConvertNvl(s, "COALESCE");
    ReplaceAllNoCase(s, "udf_copy", "SUBSTR");
  }
  if (driver == Dialect::Ora) OracleRewrites(s, columns);
  if (driver != Dialect::FB) {
    ReplaceAllNoCase(s, "ASCII_CHAR", "CHR");
    providers::dialect::ConvertSubstring(s);
    ConvertToChar(s, literals);
  }
  ConvertMacros(s, driver, literals);
  ConvertDateFunctions(s, driver, literals);
  ConvertBlobs(s, driver);
  RefuseUnknownUdf(s);
  return literals.Restore(s);
}

}  // namespace navro::components
