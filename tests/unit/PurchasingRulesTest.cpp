// The purchasing rules without database: emission dates, release values,
// approval limits, the status audit text, line ORDEM and price-table lists.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "Services/PurchasingRules.h"

namespace navro::services::compras {
namespace {

TEST(PurchasingRules, EmissionDateIsStrictlyDayMonthYear) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"01/03/2024", true},  {"29/02/2024", true},   {"31/12/1999", true},
      {"30/02/2024", false}, {"29/02/2023", false},  {"1/3/2024", false},    // one-digit day and month
      {" 01/03/2024", false}, {"01/03/2024 ", false}, {"01-03-2024", false},
      {"01/03/24", false},   {"2024/03/01", false},  {"01/13/2024", false},
      {"aa/bb/cccc", false}, {"", false},            {"01/03/2024 10:00", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DataEmissao(c.text).has_value(), c.valid) << '"' << c.text << '"';
  EXPECT_EQ(*DataEmissao("05/11/2024"), (utils::Date{2024, 11, 5}));
}

TEST(PurchasingRules, ReleaseValuesAreEmptySOrN) {
  for (const char* ok : {"", "S", "N"}) EXPECT_TRUE(LiberadoValido(ok)) << ok;
  for (const char* bad : {"s", "n", " ", "SS", "X", " S", "0", "1"}) EXPECT_FALSE(LiberadoValido(bad)) << bad;
}

TEST(PurchasingRules, LimitRefusesOnlyTotalsAboveAPositiveLimit) {
  struct Case {
    double limite, total;
    bool recusa;
  } cases[] = {
      {5000, 5000.00, false}, {5000, 4999.99, false}, {5000, 5000.01, true},
      {5000, 0.1 * 3 * 5000 / 0.3, false},               // a sum with rounding noise equal to the limit
      {0, 1e9, false},        {-1, 10, false},           // no limit
      {0.01, 0.02, true},     {1000, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(LimiteRecusa(c.limite, c.total), c.recusa) << c.limite << " " << c.total;
}

TEST(PurchasingRules, StatusAuditTextByReleaseValueCutTo150Characters) {
  EXPECT_EQ(TextoLiberacao("", "000101", "", ""), "EM ANALISE OC: 000101 MOTIVO:  CLASSE: ");
  EXPECT_EQ(TextoLiberacao("S", "000101", "", "002"), "LIBERADO OC: 000101 MOTIVO:  CLASSE: 002");
  EXPECT_EQ(TextoLiberacao("N", "7", "PREÇO ALTO", "001"), "REJEITADO OC: 7 MOTIVO: PREÇO ALTO CLASSE: 001");

  // 150 characters, counted as characters: "Ç" is two bytes and never split.
  const std::string longa = TextoLiberacao("N", "000103", std::string(200, 'X'), "001");
  EXPECT_EQ(longa.size(), 150u);
  EXPECT_EQ(longa, "REJEITADO OC: 000103 MOTIVO: " + std::string(150 - 29, 'X'));
  const std::string prefixo = "LIBERADO OC: 1 MOTIVO: " + std::string(126, 'X');  // 149 characters
  EXPECT_EQ(TextoLiberacao("S", "1", std::string(126, 'X') + "ÇÃ", ""), prefixo + "Ç");
}

TEST(PurchasingRules, LineOrdemIsAnIntegerOrAnIntegerText) {
  struct Case {
    const char* item;
    std::optional<std::int32_t> ordem;
  } cases[] = {
      {R"({"ordem":3})", 3},           {R"({"ordem":"12"})", 12},        {R"({"ordem":" 7"})", 7},
      {R"({"ordem":-1})", -1},         {R"({"ordem":2147483647})", 2147483647},
      {R"({})", std::nullopt},         {R"({"ordem":null})", std::nullopt}, {R"({"ordem":""})", std::nullopt},
      {R"({"ordem":"1.5"})", std::nullopt}, {R"({"ordem":1.5})", std::nullopt}, {R"({"ordem":"abc"})", std::nullopt},
      {R"({"ordem":2147483648})", std::nullopt}, {R"({"ordem":true})", std::nullopt},
      {R"({"ordem":"1; DROP"})", std::nullopt}, {R"({"ORDEM":1})", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OrdemDoItem(boost::json::parse(c.item).as_object()), c.ordem) << c.item;
}

TEST(PurchasingRules, PriceTableListSplitsAtSemicolonsAndBlanks) {
  using V = std::vector<std::string>;
  struct Case {
    const char* codigo;
    V tabelas;
  } cases[] = {
      {"01;02", {"01", "02"}}, {"01 02", {"01", "02"}},     {" 01 ;; 02 ; ", {"01", "02"}},
      {"a;b", {"A", "B"}},     {"vAr\t02", {"VAR", "02"}},  {"", {}},
      {";; ", {}},             {"01';--", {"01'", "--"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TabelasDePreco(c.codigo), c.tabelas) << '"' << c.codigo << '"';
}

}  // namespace
}  // namespace navro::services::compras
