#include "Providers/SqlLiterals.h"

#include "Platform/Db/SqlText.h"

namespace navro::providers {

namespace {

// A placeholder is kMark, the part's index in decimal, kMark. The byte never
// occurs in SQL code, and every quote of the text is inside a part.
constexpr char kMark = '\x01';

// The index of the placeholder whose marks are at `open` and `close`; nullopt
// when the text between them is not a number below `count`.
std::optional<std::size_t> IndexBetween(std::string_view hidden, std::size_t open, std::size_t close,
                                        std::size_t count) {
  if (close <= open + 1 || close - open > 10) return std::nullopt;
  std::size_t index = 0;
  for (std::size_t k = open + 1; k < close; ++k) {
    if (hidden[k] < '0' || hidden[k] > '9') return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(hidden[k] - '0');
  }
  if (index >= count) return std::nullopt;
  return index;
}

}  // namespace

std::string SqlLiterals::Placeholder(std::string part) {
  parts_.push_back(std::move(part));
  return kMark + std::to_string(parts_.size() - 1) + kMark;
}

std::string SqlLiterals::Hide(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  std::size_t i = 0;
  while (i < sql.size()) {
    if (sql[i] == kMark) {  // not SQL, but it must not pass for a placeholder
      out += Placeholder(std::string(1, kMark));
      ++i;
      continue;
    }
    const std::size_t end = db::SkipQuotedOrComment(sql, i);
    if (end == i) {
      out += sql[i++];
      continue;
    }
    const std::string_view part = sql.substr(i, end - i);
    out += part == "''" ? std::string(part) : Placeholder(std::string(part));
    i = end;
  }
  return out;
}

std::string SqlLiterals::Add(std::string_view value) {
  if (value.empty()) return "''";
  std::string literal = "'";
  for (char c : value) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  literal += '\'';
  return Placeholder(std::move(literal));
}

std::optional<std::string> SqlLiterals::LiteralAt(std::string_view hidden, std::size_t pos, std::size_t& end) const {
  if (hidden.substr(pos, 2) == "''") {
    end = pos + 2;
    return std::string();
  }
  if (pos >= hidden.size() || hidden[pos] != kMark) return std::nullopt;
  const std::size_t close = hidden.find(kMark, pos + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const auto index = IndexBetween(hidden, pos, close, parts_.size());
  if (!index) return std::nullopt;
  const std::string& part = parts_[*index];
  if (part.size() < 2 || part.front() != '\'' || part.back() != '\'') return std::nullopt;  // not a closed literal
  std::string value;
  for (std::size_t k = 1; k + 1 < part.size(); ++k) {
    value += part[k];
    if (part[k] == '\'') ++k;  // the second quote of a doubled one
  }
  end = close + 1;
  return value;
}

std::string SqlLiterals::Restore(std::string_view hidden) const {
  std::string out;
  out.reserve(hidden.size());
  std::size_t i = 0;
  while (i < hidden.size()) {
    const std::size_t open = hidden.find(kMark, i);
    const std::size_t close = open == std::string_view::npos ? open : hidden.find(kMark, open + 1);
    if (close == std::string_view::npos) break;
    out.append(hidden, i, open - i);
    // A rewrite that cut a placeholder in two leaves its pieces as they are.
    const auto index = IndexBetween(hidden, open, close, parts_.size());
    if (index) {
      out += parts_[*index];
      i = close + 1;
    } else {
      out += kMark;
      i = open + 1;
    }
  }
  out.append(hidden.substr(i));
  return out;
}

}  // namespace navro::providers
