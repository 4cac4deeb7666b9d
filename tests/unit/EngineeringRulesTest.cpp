// The pure rules of the engineering resources: colour rows of sheet lines,
// the share of an operation step, member reading, and the trees of the
// piece-price and measurement answers.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "Services/EngineeringRules.h"

namespace navro::services::engenharia {
namespace {

namespace bj = boost::json;

TEST(EngineeringRules, MissingProductColoursGetNoInputColour) {
  struct Case {
    std::vector<CorDaLinha> dadas;
    std::vector<std::string> produto;
    std::vector<CorDaLinha> faltantes;
  } cases[] = {
      {{}, {"01", "02"}, {{"01", "*****"}, {"02", "*****"}}},               // a line without colours
      {{{"02", "X9"}}, {"01", "02", "03"}, {{"01", "*****"}, {"03", "*****"}}},  // some given
      {{{"01", "A"}, {"02", "B"}}, {"01", "02"}, {}},                       // all given
      {{{"09", "A"}}, {}, {}},                                              // product without colours
      {{}, {"01", "01"}, {{"01", "*****"}}},                                // listed twice, added once
      {{{"1", "A"}}, {"01"}, {{"01", "*****"}}},                            // compared as texts
  };
  for (const auto& c : cases) EXPECT_EQ(CoresFaltantes(c.dadas, c.produto), c.faltantes);
}

TEST(EngineeringRules, StepShareIsAtLeastTwenty) {
  struct Case {
    std::optional<double> perc;
    bool ok;
  } cases[] = {{19.99, false}, {20, true}, {20.01, true}, {100, true}, {0, false}, {-50, false}, {std::nullopt, false}};
  for (const auto& c : cases) EXPECT_EQ(PercSuficiente(c.perc), c.ok) << c.perc.value_or(-1);
}

TEST(EngineeringRules, WholeNumbersAndTextsFromMembers) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> inteiro;
    std::optional<std::string> texto;
  } cases[] = {
      {"3", 3, "3"},           {"3.0", 3, "3"},        {"\" 7 \"", 7, " 7 "},
      {"3.5", std::nullopt, "3.5"}, {"\"3.5\"", std::nullopt, "3.5"}, {"\"abc\"", std::nullopt, "abc"},
      {"\"\"", std::nullopt, ""},  {"null", std::nullopt, std::nullopt}, {"[1]", std::nullopt, std::nullopt},
      {"true", std::nullopt, "true"}, {"1e300", std::nullopt, "1E300"}, {"-2", -2, "-2"},
  };
  for (const auto& c : cases) {
    const bj::value v = bj::parse(c.json);
    EXPECT_EQ(InteiroDoJson(v), c.inteiro) << c.json;
    EXPECT_EQ(TextoDoJson(v), c.texto) << c.json;
  }
}

TEST(EngineeringRules, PricesGroupByPartAcrossPriceTables) {
  // Rows as read: table 001 then 002; part 01 appears in both.
  const std::vector<PrecoParte> linhas{{"01", "001", "", "", 0.5, "CORTE"},
                                       {"02", "002", "", "", 0.8, ""},
                                       {"01", "002", "A", "G", 1.5, "FACCAO"},
                                       {"", "003", "", "", 2, ""}};
  EXPECT_EQ(AgruparPrecosPorParte(linhas),
            bj::parse(
            R"([{"parte":"01","setores":[{"setor":"001","cor":"","tam":"","preco":0.5,"observacao":"CORTE"},)"
            R"({"setor":"002","cor":"A","tam":"G","preco":1.5,"observacao":"FACCAO"}]},)"
            R"({"parte":"02","setores":[{"setor":"002","cor":"","tam":"","preco":0.8,"observacao":""}]},)"
            R"({"parte":"","setores":[{"setor":"003","cor":"","tam":"","preco":2.0,"observacao":""}]}])").as_array());
  EXPECT_TRUE(AgruparPrecosPorParte({}).empty());
}

TEST(EngineeringRules, MeasurementsGroupByPartThenOrdemWithTheirSizes) {
  const std::vector<MedidaParte> linhas{{"01", "A", "PEITO", 1, 1.0, "P", 48},
                                        {"01", "A2", "IGNORADA", 1, 9.0, "M", 50.5},  // first row of the ordem wins
                                        {"01", "B", "COMPR", 2, 1.5, "P", 68},
                                        {"02", "C", "MANGA", 1, 0.5, "P", 20}};
  EXPECT_EQ(AgruparMedidasPorParte(linhas),
            bj::parse(
            R"([{"parte":"01","medidas":[)"
            R"({"abrev":"A","descricao":"PEITO","ordem":1,"tolerancia":1.0,"tamanhos":[{"tam":"P","medida":48.0},{"tam":"M","medida":50.5}]},)"
            R"({"abrev":"B","descricao":"COMPR","ordem":2,"tolerancia":1.5,"tamanhos":[{"tam":"P","medida":68.0}]}]},)"
            R"({"parte":"02","medidas":[{"abrev":"C","descricao":"MANGA","ordem":1,"tolerancia":0.5,"tamanhos":[{"tam":"P","medida":20.0}]}]}])").as_array());
  EXPECT_TRUE(AgruparMedidasPorParte({}).empty());
}

}  // namespace
}  // namespace navro::services::engenharia
