// The pure rules of prints: size and kind words, the checks of the colour
// sets of a product link and the shape of a product's prints.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "Services/EstampaRules.h"

namespace navro::services::estampa {
namespace {

namespace bj = boost::json;

TEST(EstampaRules, TamanhoIsOneOfFourWordsInAnyCase) {
  struct Case {
    const char* tamanho;
    bool valid;
  } cases[] = {
      {"Grande", true},   {"GRANDE", true},  {"grande", true},   {"gRANDE", true},  {"Pequeno", true},
      {"todo", true},     {"CORRIDO", true}, {"", false},        {" Grande", false}, {"Grande ", false},
      {"Médio", false},   {"G", false},      {"Grandes", false}, {"T", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TamanhoValido(c.tamanho), c.valid) << '"' << c.tamanho << '"';
}

TEST(EstampaRules, TipoIsAnUpperCaseLetterOfThree) {
  struct Case {
    const char* tipo;
    bool valid;
  } cases[] = {{"E", true}, {"B", true}, {"R", true}, {"e", false}, {"r", false},
               {"", false}, {"X", false}, {"EB", false}, {" E", false}};
  for (const auto& c : cases) EXPECT_EQ(TipoValido(c.tipo), c.valid) << '"' << c.tipo << '"';
}

db::Field Column(const char* name, db::FieldKind kind = db::FieldKind::Text) {
  db::Field f;
  f.name = name;
  f.kind = kind;
  return f;
}

// A table of colour sets with the columns the checks read.
db::DataSet ColourSets(const std::vector<db::DataSet::Row>& rows) {
  db::DataSet sets({Column("PRODUTO"), Column("ESTAMPA"), Column("FUNDO"), Column("ORDEM", db::FieldKind::Integer),
                    Column("PARTE"), Column("QUADRO"), Column("OBS"), Column("CAMADA1"), Column("CAMADA2")});
  for (const auto& row : rows) sets.appendRow(row);
  return sets;
}

db::DataSet::Row Set(db::Value fundo, db::Value ordem, db::Value parte = "001", db::Value quadro = "Q1",
                     db::Value obs = "OBS", db::Value camada1 = "000001", db::Value camada2 = {}) {
  return {std::monostate{}, std::monostate{}, fundo, ordem, parte, quadro, obs, camada1, camada2};
}

TEST(EstampaRules, ColourSetsNeedTheirColumnsAndAKeyOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<db::DataSet::Row> rows;
    std::optional<std::string> problem;
  } cases[] = {
      {"no sets", {}, std::nullopt},
      {"complete sets", {Set("000001", std::int64_t{1}), Set("000001", std::int64_t{2}), Set("000002", std::int64_t{1})},
       std::nullopt},
      {"ordem missing", {Set("000001", {})}, "ordem inválida."},
      {"parte blank", {Set("000001", std::int64_t{1}, "  ")}, "parte inválida."},
      {"fundo missing", {Set({}, std::int64_t{1})}, "fundo inválido."},
      {"quadro blank", {Set("000001", std::int64_t{1}, "001", "")}, "quadro inválido."},
      {"obs missing", {Set("000001", std::int64_t{1}, "001", "Q1", {})}, "obs inválida."},
      {"camada1 blank", {Set("000001", std::int64_t{1}, "001", "Q1", "OBS", " ")}, "camada1 inválida."},
      // Checked set by set: the first set's first blank column wins.
      {"first failure", {Set("000001", std::int64_t{1}, "", ""), Set({}, {})}, "parte inválida."},
      {"second set", {Set("000001", std::int64_t{1}), Set("000001", std::int64_t{2}, "001", "")}, "quadro inválido."},
      {"repeated key", {Set("000001", std::int64_t{1}), Set("000002", std::int64_t{1}), Set("000001", std::int64_t{1})},
       "cores repetidas: fundo 000001 ordem 1."},
  };
  for (auto& c : cases) {
    db::DataSet sets = ColourSets(c.rows);
    EXPECT_EQ(ColourSetProblem(sets), c.problem) << c.name;
  }
}

TEST(EstampaRules, PrintsOfAProductCarryTheirOwnColourSets) {
  db::DataSet links({Column("PRODUTO"), Column("ESTAMPA"), Column("OBSERVACAO")});
  links.appendRow({"P1", "00001", "FRENTE"});
  links.appendRow({"P1", "00002", std::monostate{}});
  links.appendRow({"P2", "00001", "OUTRO PRODUTO"});
  db::DataSet sets = ColourSets({
      {"P1", "00001", "000001", std::int64_t{1}, "001", "Q1", "A", "000004", "  "},
      {"P2", "00001", "000002", std::int64_t{3}, "002", "Q2", std::monostate{}, "000003", "000002"},
      {"P1", "00001", "000001", std::monostate{}, "001", "Q2", "B", "", std::monostate{}},
      {"P9", "00009", "000001", std::int64_t{1}, "001", "Q1", "SEM VINCULO", "000001", std::monostate{}},
  });
  const bj::array answer = PrintsWithColourSets(links, sets);
  EXPECT_EQ(bj::serialize(answer),
            R"([{"produto":"P1","estampa":"00001","observacao":"FRENTE","cores":[)"
            R"({"fundo":"000001","ordem":1,"parte":"001","quadro":"Q1","obs":"A","camada1":"000004"},)"
            R"({"fundo":"000001","ordem":0,"parte":"001","quadro":"Q2","obs":"B"}]},)"
            R"({"produto":"P1","estampa":"00002","observacao":"","cores":[]},)"
            R"({"produto":"P2","estampa":"00001","observacao":"OUTRO PRODUTO","cores":[)"
            R"({"fundo":"000002","ordem":3,"parte":"002","quadro":"Q2","obs":"","camada1":"000003","camada2":"000002"}]}])");
  EXPECT_TRUE(PrintsWithColourSets(db::DataSet({Column("PRODUTO")}), sets).empty());
}

}  // namespace
}  // namespace navro::services::estampa
