#pragma once
// The quoted parts of an SQL text (string literals, quoted identifiers,
// comments) set aside while the dialect preparation rewrites the code
// around them, so that no rewrite reads or changes what a value spells.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::providers {

class SqlLiterals {
 public:
  // `sql` with every string literal ('...', a doubled quote standing for one),
  // quoted identifier ("...") and comment (-- to the line end, /* ... */)
  // replaced by a placeholder that no rewrite matches. One left open runs to
  // the end of the text. The empty literal '' stays as written: the Oracle
  // rewrite of empty-text comparisons looks for it.
  std::string Hide(std::string_view sql);

  // A placeholder for a new string literal holding `value` (quoted here);
  // "''" when `value` is empty.
  std::string Add(std::string_view value);

  // The string literal that starts at `pos` of hidden text (a placeholder or
  // ''): its value, quotes removed and doubled quotes read as one, and in
  // `end` the position just past it. nullopt when none starts there.
  std::optional<std::string> LiteralAt(std::string_view hidden, std::size_t pos, std::size_t& end) const;

  // The text of every hidden part (quotes or comment marks included), in
  // order, for rewriting a string literal's content in place.
  std::vector<std::string>& Parts() { return parts_; }

  // `hidden` with every placeholder replaced by its part.
  std::string Restore(std::string_view hidden) const;

 private:
  std::string Placeholder(std::string part);

  std::vector<std::string> parts_;
};

}  // namespace navro::providers
