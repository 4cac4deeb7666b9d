// The pure rules of receivables and payables: filter dates, the reading of
// payment confirmations, the slip number of an id, the block values and the
// audit text of a status change; and the constant-time secret comparison.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Services/FinanceiroRules.h"
#include "Utils/SecretCompare.h"

namespace navro::services::financeiro {
namespace {

TEST(FinanceiroRules, UnreadableFilterDatesAreDayZero) {
  struct Case {
    const char* text;
    db::Date date;
  } cases[] = {
      {"05/03/2025", {2025, 3, 5}},
      {"5/3/2025", {2025, 3, 5}},
      {"29/02/2024", {2024, 2, 29}},
      {"31/02/2024", {1899, 12, 30}},  // no such day
      {"2025-03-05", {1899, 12, 30}},
      {"abc", {1899, 12, 30}},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFiltro(c.text), c.date) << c.text;
}

TEST(FinanceiroRules, ConfirmationsKeepElementsWithIdAndAgreement) {
  const auto list = ConfirmacoesDoCorpo(
      R"([{"id": "A1", "numeroConvenio": "123"},
          {"id": "A2"},
          {"numeroConvenio": "9"},
          "texto", 7, null,
          {"id": 12345, "numeroConvenio": 77},
          {"id": "  ", "numeroConvenio": "1"},
          {"id": "123456789012345678901234", "numeroConvenio": "12345678901"}])");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, "A1");
  EXPECT_EQ(list[0].convenio, "123");
  EXPECT_EQ(list[1].id, "12345");  // numbers by their JSON text
  EXPECT_EQ(list[1].convenio, "77");
  EXPECT_EQ(list[2].id, "12345678901234567890");  // the field sizes: 20 and 10
  EXPECT_EQ(list[2].convenio, "1234567890");

  EXPECT_TRUE(ConfirmacoesDoCorpo("[]").empty());
  EXPECT_THROW(ConfirmacoesDoCorpo(R"({"id": "A1", "numeroConvenio": "1"})"), std::runtime_error);
  EXPECT_THROW(ConfirmacoesDoCorpo("not json"), std::runtime_error);
}

TEST(FinanceiroRules, SlipNumberIsTheLastTenCharactersOfTheId) {
  EXPECT_EQ(NossoNumeroDoId("12345670000000301"), "0000000301");
  EXPECT_EQ(NossoNumeroDoId("0000000301"), "0000000301");
  EXPECT_EQ(NossoNumeroDoId("301"), "301");
}

TEST(FinanceiroRules, BlockValuesAreExactlySNOrA) {
  for (const char* ok : {"S", "N", "A"}) EXPECT_TRUE(BloqueioValido(ok)) << ok;
  for (const char* bad : {"", "s", "n", "a", "X", "SS", " S"}) EXPECT_FALSE(BloqueioValido(bad)) << bad;
}

TEST(FinanceiroRules, ReleaseAuditTextWritesTheBalanceWithDecimalComma) {
  EXPECT_EQ(TextoLiberacao("000001", 1000, "001", "S", {2025, 4, 10}),
            "LIBERACAO DA A.P. 000001 SALDO 1000 EMPRESA 001 STATUS PARA S VENCTO 10/04/2025");
  EXPECT_EQ(TextoLiberacao("000002", 400.5, "", "N", {2025, 4, 1}),
            "LIBERACAO DA A.P. 000002 SALDO 400,5 EMPRESA  STATUS PARA N VENCTO 01/04/2025");
}

TEST(SecretCompare, EqualOnlyForTheSameText) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"chave-123", "chave-123", true}, {"", "", true},          {"chave-123", "chave-124", false},
      {"chave", "chave-123", false},    {"chave-123", "", false}, {"Chave-123", "chave-123", false},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::SecretEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace navro::services::financeiro
