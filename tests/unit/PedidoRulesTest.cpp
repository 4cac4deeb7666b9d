// The pure rules of a sales order: payment terms, average term, ORDEM
// grouping, the commission cascade and number retries.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Db/Connection.h"
#include "Services/PedidoRules.h"

namespace navro::services::pedido {
namespace {

TEST(PedidoRules, PaymentTermsFromTheCondition) {
  struct Case {
    long long nrpar, nrdia, prazoini;
    const char* pgto;
  } cases[] = {
      {3, 30, 0, "0  30 60 "},    // cash first, then every NRDIA days
      {3, 30, 30, "30 60 90 "},
      {2, 30, 15, "30 60 "},      // 0 < PRAZOINI < NRDIA: the first falls on NRDIA
      {2, 30, 45, "45 60 "},      // PRAZOINI beyond NRDIA stays
      {1, 0, 0, "0  "},
      {0, 30, 28, "30 "},         // no instalments beyond the first
      {2, 1000, 5, "10002000"},   // more than 3 digits are written whole
  };
  for (const auto& c : cases)
    EXPECT_EQ(PgtoDaCondicao(c.nrpar, c.nrdia, c.prazoini), c.pgto) << c.nrpar << " " << c.nrdia << " " << c.prazoini;
}

TEST(PedidoRules, AverageTermTruncatesAndTreatsNoTermsAsCash) {
  struct Case {
    const char* pgto;
    int prazo;
  } cases[] = {
      {"30 60 90 ", 60}, {"30 60 ", 45}, {"0  30 60 ", 30}, {"30 45 ", 37},  // 75 / 2 truncated
      {"", 0},           {"   ", 0},     {"30 ", 30},       {"AB 60 ", 30},  // a field that is no number counts 0
      {"  30 60", 45},                                                      // trimmed before splitting
  };
  for (const auto& c : cases) EXPECT_EQ(PrazoMedio(c.pgto), c.prazo) << '"' << c.pgto << '"';
}

TEST(PedidoRules, ItemsOfOneCodeAtOnePriceShareAnOrdem) {
  EXPECT_EQ(OrdemGroups({}), std::vector<int>{});
  EXPECT_EQ(OrdemGroups({{"A", 10}, {"A", 10}, {"A", 12}, {"B", 12}, {"B", 12}, {"C", 1}}),
            (std::vector<int>{1, 1, 2, 3, 3, 4}));
  // A new code starts a group even at the same price.
  EXPECT_EQ(OrdemGroups({{"A", 5}, {"B", 5}}), (std::vector<int>{1, 2}));
}

// Rules are {codrep, regiao, produto, grupo, linha, marca, desc_de, desc_ate, prazo_de, prazo_ate, comissao}.
RegraComissao Regra(std::string codrep, std::string regiao, std::string produto, std::string grupo, std::string linha,
                    std::string marca, double comissao, std::optional<double> descDe = 0,
                    std::optional<double> descAte = 100, std::optional<double> prazoDe = std::nullopt,
                    std::optional<double> prazoAte = std::nullopt) {
  return {codrep, regiao, produto, grupo, linha, marca, descDe, descAte, prazoDe, prazoAte, comissao};
}

TEST(PedidoRules, CommissionCascadeTakesTheFirstStepWithANonZeroRule) {
  // The item: representative 01, price table R1, product P1 of group G1, line L1, brand M1.
  const ItemComissao item{"01", "R1", 30, 5, "M1", "L1", "G1", "P1"};
  struct Case {
    const char* name;
    std::vector<RegraComissao> regras;
    double expected;
  } cases[] = {
      {"no rules", {}, 0},
      {"step 1 region and product", {Regra("01", "R1", "P1", "", "", "", 9), Regra("01", "R1", "", "", "", "", 1)}, 9},
      {"step 2 region, group and line",
       {Regra("01", "R1", "", "G1", "L1", "", 8), Regra("01", "R1", "", "G1", "", "", 7)},
       8},
      {"step 3 region and group", {Regra("01", "R1", "", "G1", "", "", 7), Regra("01", "R1", "", "", "L1", "", 6)}, 7},
      {"step 4 region and line", {Regra("01", "R1", "", "", "L1", "", 6), Regra("01", "R1", "", "", "", "M1", 5)}, 6},
      {"step 5 region and brand", {Regra("01", "R1", "", "", "", "M1", 5), Regra("01", "R1", "", "", "", "", 4)}, 5},
      {"step 6 region alone", {Regra("01", "R1", "", "", "", "", 4), Regra("01", "", "P1", "", "", "", 3)}, 4},
      {"step 7 product", {Regra("01", "", "P1", "", "", "", 3), Regra("01", "", "", "G1", "L1", "", 2)}, 3},
      {"step 8 group and line", {Regra("01", "", "", "G1", "L1", "", 2.5)}, 2.5},
      {"step 9 group", {Regra("01", "", "", "G1", "", "", 2.25)}, 2.25},
      {"step 10 line", {Regra("01", "", "", "", "L1", "", 2.125)}, 2.125},
      {"step 11 brand", {Regra("01", "", "", "", "", "M1", 1.5)}, 1.5},
      {"a rule with nothing set matches no step outside the region", {Regra("01", "", "", "", "", "", 4)}, 0},
      {"another representative's rule", {Regra("02", "R1", "P1", "", "", "", 9)}, 0},
      {"'*' applies to every representative", {Regra("*", "", "", "G1", "", "", 4)}, 4},
      {"a zero rule does not stop the cascade",
       {Regra("01", "R1", "P1", "", "", "", 0), Regra("01", "", "", "", "", "M1", 1.5)}, 1.5},
      {"the rule with the smallest DESC_DE wins a step",
       {Regra("01", "R1", "P1", "", "", "", 9, 2, 10), Regra("01", "R1", "P1", "", "", "", 8, 1, 10)}, 8},
      {"discount outside the range", {Regra("01", "R1", "P1", "", "", "", 9, 6, 10)}, 0},
      {"discount range ends are inclusive", {Regra("01", "R1", "P1", "", "", "", 9, 5, 5)}, 9},
      {"a null discount end never matches", {Regra("01", "R1", "P1", "", "", "", 9, std::nullopt, 10)}, 0},
      {"term inside the range", {Regra("01", "R1", "P1", "", "", "", 9, 0, 100, 28, 30)}, 9},
      {"term outside the range", {Regra("01", "R1", "P1", "", "", "", 9, 0, 100, 31, 60)}, 0},
      {"a zero term range applies to every term", {Regra("01", "R1", "P1", "", "", "", 9, 0, 100, 0, 0)}, 9},
      {"trailing blanks do not count, blanks are empty", {Regra("01  ", "R1 ", "P1", " ", "", "  ", 9)}, 9},
      {"a set column that the step leaves empty excludes the rule",
       {Regra("01", "R1", "P1", "G1", "", "", 9), Regra("01", "R1", "", "G1", "", "", 7)}, 7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ComissaoCascade(c.regras, item), c.expected) << c.name;
}

TEST(PedidoRules, NumberRetriesTakeANewNumberOnlyAfterADuplicateKey) {
  auto run = [](int duplicates, std::vector<std::string>& tried, bool otherError = false) {
    int next = 0;
    return WriteWithNumberRetries(
        [&] { return std::to_string(++next); },
        [&](const std::string& n) {
          tried.push_back(n);
          if (otherError) throw db::DbError("disk full");
          if (static_cast<int>(tried.size()) <= duplicates) throw db::DbError("duplicate", false, true);
        },
        [](const std::exception& e) {
          auto* dbError = dynamic_cast<const db::DbError*>(&e);
          return dbError && dbError->duplicateKey();
        },
        5);
  };
  std::vector<std::string> tried;
  EXPECT_EQ(run(0, tried), "1");
  tried.clear();
  EXPECT_EQ(run(5, tried), "6");  // the sixth number is the last one tried
  EXPECT_EQ(tried.size(), 6u);
  tried.clear();
  EXPECT_THROW(run(6, tried), db::DbError);  // the sixth duplicate is reported
  EXPECT_EQ(tried.size(), 6u);
  tried.clear();
  EXPECT_THROW(run(0, tried, true), db::DbError);  // other failures are not retried
  EXPECT_EQ(tried.size(), 1u);
}

}  // namespace
}  // namespace navro::services::pedido
