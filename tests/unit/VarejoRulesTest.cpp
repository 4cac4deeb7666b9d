// The shop counter's stock decisions and the status filter of its sales list.
#include <gtest/gtest.h>

#include "Services/VarejoRules.h"

namespace navro::services::varejo {
namespace {

TEST(VarejoRules, WhenStockIsLookedAt) {
  struct Case {
    const char* tipo;
    bool semEstoque, orcamentosReservam, checa;
  } cases[] = {
      {"V", false, false, true}, {"V", false, true, true},   {"V", true, false, false}, {"V", true, true, false},
      {"O", false, false, false}, {"O", false, true, true},  {"O", true, true, false},   {"", false, true, false},
  };
  for (const auto& c : cases) {
    RegrasLoja r;
    r.vendeSemEstoque = c.semEstoque;
    r.orcamentosReservam = c.orcamentosReservam;
    EXPECT_EQ(ChecaEstoque(c.tipo, r), c.checa) << c.tipo << " " << c.semEstoque << " " << c.orcamentosReservam;
  }
}

TEST(VarejoRules, EachHeldQuantityIsComparedWithTheStockOnItsOwn) {
  const LinhaVenda linha{"000001", "000002", "M", "001", 3};
  const std::string item = "Produto: 000001\r\nCor: 000002\r\nTamanho: M";
  const std::string insuficiente = "Item com estoque insuficiente.\r\n" + item;
  struct Case {
    const char* tipo;
    bool orcamentosReservam, checaPedidos;
    SaldoLinha saldo;
    std::optional<std::string> falta;
  } cases[] = {
      {"V", false, true, {3, 0, 0, 0}, std::nullopt},                            // exactly the stock
      {"V", false, true, {2.5, 0, 0, 0}, insuficiente + "\r\nDeposito: 001"},
      {"V", false, true, {5, 9, 0, 0}, std::nullopt},                            // budgets hold nothing here
      {"V", true, true, {5, 3, 0, 0}, insuficiente},                             // 5 − 3 < 3
      {"V", true, true, {5, 2, 0, 0}, std::nullopt},
      {"V", true, true, {5, 2, 2, 2}, std::nullopt},                             // not summed: 5 − 2 each
      {"V", false, true, {5, 0, 2.5, 0},
       "Produto com quantidade reservada.\r\nQuantidade reservada:: 2.5\r\n" + item},
      {"V", false, true, {5, 0, 0, 4},
       "Produto com estoque reservado em pedidos.\r\nQuantidade reservada:: 4\r\n" + item},
      {"V", false, false, {5, 0, 0, 4}, std::nullopt},                           // PRO 30 "N"
      {"O", true, true, {5, 0, 4, 4}, std::nullopt},                             // a budget ignores reservations
      {"O", true, true, {5, 3, 0, 0}, insuficiente},
  };
  for (const auto& c : cases) {
    RegrasLoja r;
    r.orcamentosReservam = c.orcamentosReservam;
    r.checaPedidos = c.checaPedidos;
    EXPECT_EQ(FaltaEstoque(linha, c.saldo, c.tipo, r), c.falta)
        << c.tipo << " stock " << c.saldo.estoque << " budgets " << c.saldo.orcamentos << " reserved "
        << c.saldo.reservada << " orders " << c.saldo.pedidos;
  }
}

TEST(VarejoRules, StatusFilterIsTheListedStatusOrNothing) {
  const std::string status = StatusSql();
  EXPECT_EQ(CondicaoStatus("3"), "\nAND (" + status + ") = 3");
  EXPECT_EQ(CondicaoStatus("7"), "\nAND (" + status + ") IN (0, 1)");
  for (const char* all : {"", "8", "9", "03", "3 OR 1=1", "-1"}) EXPECT_EQ(CondicaoStatus(all), "") << all;
  // The first matching condition wins: cancelled comes last.
  EXPECT_LT(status.find("THEN 0"), status.find("THEN 2"));
  EXPECT_EQ(status.rfind("THEN 2"), status.find("THEN 2"));
}

}  // namespace
}  // namespace navro::services::varejo
