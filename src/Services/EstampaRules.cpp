/*
 * Holds the rules and answer shaping that the print services call. It checks the size and kind
 * words. It makes one pass over the colour-set rows, stopping at the first blank required column
 * or the first repeated FUNDO/ORDEM pair. It also joins link rows to colour-set rows in memory by
 * their product and print texts. ColumnText and ColourSetObject turn rows into text and JSON by
 * using the field list of the data set each row came from.
 */
#include "Services/EstampaRules.h"

#include <cctype>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <boost/json/object.hpp>

#include "Providers/Fields.h"
#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::services::estampa {

namespace bj = boost::json;
using providers::FieldText;
using providers::ValueAsString;

namespace {

// Columns of these kinds become JSON numbers in a set object; all other kinds become text.
bool IntegerKind(db::FieldKind k) {
  return k == db::FieldKind::SmallInt || k == db::FieldKind::Integer || k == db::FieldKind::ShortInt ||
         k == db::FieldKind::LongWord || k == db::FieldKind::LargeInt || k == db::FieldKind::AutoInc;
}

bool Blank(std::string_view text) { return utils::Trim(text).empty(); }

// The text of the named column of `row` ("" when `rows` has no such column).
std::string ColumnText(const db::DataSet& rows, const db::DataSet::Row& row, std::string_view column) {
  // A column that the data set lacks gives a negative index and so an empty text.
  const int i = rows.fieldIndex(column);
  return i < 0 ? std::string() : ValueAsString(row[static_cast<std::size_t>(i)]);
}

// One colour set without its product and print.
bj::object ColourSetObject(const std::vector<db::Field>& fields, const db::DataSet::Row& row) {
  bj::object set;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const db::Field& field = fields[i];
    if (utils::EqualsNoCase(field.name, "PRODUTO") || utils::EqualsNoCase(field.name, "ESTAMPA")) continue;
    const std::string key = utils::LowerCase(field.name);
    if (IntegerKind(field.kind)) {
      // Only an int64 value is read; any other value, null included, becomes 0.
      const auto* number = std::get_if<std::int64_t>(&row[i]);
      set[key] = number ? *number : std::int64_t{0};
      continue;
    }
    std::string text = ValueAsString(row[i]);
    // For example, a blank CAMADA7 leaves no "camada7" key, while a blank OBS still gives "obs":
    // "".
    if (utils::ContainsNoCase(field.name, "camada") && Blank(text)) continue;
    set[key] = std::move(text);
  }
  return set;
}

}  // namespace

bool TamanhoValido(std::string_view tamanho) {
  std::string word = utils::LowerCase(tamanho);
  if (word.empty()) return false;
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word == "Grande" || word == "Pequeno" || word == "Todo" || word == "Corrido";
}

bool TipoValido(std::string_view tipo) { return tipo == "E" || tipo == "B" || tipo == "R"; }

std::optional<std::string> ColourSetProblem(db::DataSet& cores) {
  static const std::pair<const char*, const char*> kRequired[] = {
      {"ORDEM", "ordem inválida."}, {"PARTE", "parte inválida."}, {"FUNDO", "fundo inválido."},
      {"QUADRO", "quadro inválido."}, {"OBS", "obs inválida."},  {"CAMADA1", "camada1 inválida."}};
  // FUNDO and ORDEM are compared as texts, so "1" and "01" count as different sets.
  std::set<std::pair<std::string, std::string>> seen;
  for (cores.first(); !cores.eof(); cores.next()) {
    for (const auto& [column, message] : kRequired)
      if (Blank(FieldText(cores, column))) return message;
    const std::string fundo = FieldText(cores, "FUNDO");
    const std::string ordem = FieldText(cores, "ORDEM");
    // emplace reports false when the pair is already present, so the second set with a given pair
    // is the one named in the message.
    if (!seen.emplace(fundo, ordem).second) return "cores repetidas: fundo " + fundo + " ordem " + ordem + ".";
  }
  return std::nullopt;
}

bj::array PrintsWithColourSets(const db::DataSet& links, const db::DataSet& sets) {
  // Grouping the sets first lets each link find its sets by key whatever the sets' order;
  // push_back keeps that order within each group.
  std::map<std::pair<std::string, std::string>, bj::array> setsOfLink;
  for (const auto& row : sets.rows())
    setsOfLink[{ColumnText(sets, row, "PRODUTO"), ColumnText(sets, row, "ESTAMPA")}].push_back(
        ColourSetObject(sets.fields(), row));

  bj::array answer;
  for (const auto& row : links.rows()) {
    const std::string produto = ColumnText(links, row, "PRODUTO");
    const std::string estampa = ColumnText(links, row, "ESTAMPA");
    auto found = setsOfLink.find({produto, estampa});
    answer.push_back(bj::object{{"produto", produto},
                                {"estampa", estampa},
                                {"observacao", ColumnText(links, row, "OBSERVACAO")},
                                {"cores", found == setsOfLink.end() ? bj::array{} : found->second}});
  }
  return answer;
}

}  // namespace navro::services::estampa
