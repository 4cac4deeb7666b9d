// The average-cost arithmetic of stock movements, and the movement query's date rule.
#include <gtest/gtest.h>

#include "Classes/EstoqueCusto.h"
#include "Services/EstoqueRules.h"

namespace navro::classes {
namespace {

TEST(CustoMedioProduto, Cases) {
  struct Case {
    const char* what;
    CustoProduto m;
    double expected;
  } cases[] = {
      {"entry at another cost", {false, 5, 10, 1, 10, 3}, 4},
      {"exit at the current cost", {true, 4, 5, 1, 20, 4}, 4},
      {"exit of the whole stock keeps the cost", {true, 2, 10, 1, 10, 4}, 4},
      {"exit of almost the whole stock", {true, 2, 9.995, 1, 10, 4}, 4},
      {"entry into a product without stock takes the movement's cost", {false, 5, 10, 1, 0, 3}, 5},
      {"entry into a product without cost", {false, 5, 10, 1, 10, 0}, 5},
      {"cost not loaded (new colour): the cost is kept", {false, 0, 10, 1, 10, 3}, 3},
      {"negative cost keeps the cost", {true, -1, 10, 1, 10, 3}, 3},
      {"unit without factor keeps the cost", {false, 5, 2, 0, 10, 3}, 3},
      {"entry in boxes of 12", {false, 1, 1, 12, 12, 3}, 2},
      {"exit worth more than the stock", {true, 10, 5, 1, 10, 3}, 0},
      {"exit at a lower cost raises the rest", {true, 2, 5, 1, 10, 4}, 6},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CustoMedioProduto(c.m), c.expected) << c.what;
}

TEST(PrecoMedioMaterial, Cases) {
  struct Case {
    const char* what;
    PrecoMaterial m;
    double expected;
  } cases[] = {
      {"entry at another price", {false, 10, 50, 10, 3}, 4},
      {"entry rounded to 4 places", {false, 3, 10, 0, 0}, 3.3333},
      {"entry rounded up", {false, 3, 20, 0, 0}, 6.6667},
      {"exit at the current price", {true, 5, 20, 20, 4}, 4},
      {"exit of the whole stock keeps the price", {true, 10, 30, 10, 4}, 4},
      {"exit worth the whole stock", {true, 5, 40, 10, 4}, 0},
      {"no stock: the movement's price", {false, 4, 10, 0, 7}, 2.5},
      {"cost not loaded keeps the price", {false, 4, 0, 10, 7}, 7},
      {"no quantity keeps the price", {true, 0, 0, 10, 7}, 7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PrecoMedioMaterial(c.m), c.expected) << c.what;
}

TEST(DataDeMovimento, FiveDaysBackPassSixDoNot) {
  using services::estoque::DataDeMovimentoAceita;
  const db::Date hoje{2024, 3, 2};
  struct Case {
    db::Date data;
    bool aceita;
  } cases[] = {{{2024, 3, 2}, true},  {{2024, 2, 26}, true}, {{2024, 2, 25}, false},
               {{2024, 3, 30}, true}, {{1899, 12, 30}, false}, {{2023, 12, 31}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(DataDeMovimentoAceita(c.data, hoje), c.aceita) << c.data.year << "-" << c.data.month << "-" << c.data.day;
  EXPECT_EQ(services::estoque::DiasEntre({2023, 12, 31}, {2024, 3, 1}), 61);
}

TEST(EstoqueTexts, MessagesAreCutAtWholeCharacters) {
  EXPECT_EQ(services::estoque::Primeiros("Saída", 2), "Sa");
  EXPECT_EQ(services::estoque::Primeiros("Saída", 3), "Saí");
  EXPECT_EQ(services::estoque::Primeiros("ab", 100), "ab");
  EXPECT_EQ(services::estoque::TextoQuantidade(2), "2");
  EXPECT_EQ(services::estoque::TextoQuantidade(2.5), "2.5");
}

}  // namespace
}  // namespace navro::classes
