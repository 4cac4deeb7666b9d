/*
 * Cleans client SQL by running each replacement over the whole text in sequence. For example, the
 * JSON text select 1\nfrom x, with a literal backslash-n, first gets a real line feed and then a
 * blank, giving select 1 from x.
 */
#include "Services/SqlTextRules.h"

#include "Utils/Text.h"

namespace navro::services::sqltext {

std::string LimparSQL(std::string_view sql) {
  std::string s(sql);
  s = utils::ReplaceAll(std::move(s), "\\\"", "'");
  s = utils::ReplaceAll(std::move(s), "\\n", "\n");
  s = utils::ReplaceAll(std::move(s), "\\r", "\r");
  s = utils::ReplaceAll(std::move(s), "\\t", "\t");
  s = utils::ReplaceAll(std::move(s), "\\", "");
  s = utils::ReplaceAll(std::move(s), "\"", "'");
  s = utils::ReplaceAll(std::move(s), "\r", " ");
  return utils::ReplaceAll(std::move(s), "\n", " ");
}

}  // namespace navro::services::sqltext
