#pragma once
// Decisions of the shop counter that need no database: whether a sale or
// budget looks at stock, which line a stock check refuses and why, and the
// listing status of a sale as SQL over its state flags.
#include <optional>
#include <string>
#include <string_view>

namespace navro::services::varejo {

// The company's shop parameters that steer the stock checks.
struct RegrasLoja {
  bool vendeSemEstoque = false;     // LOJ 30 "S": stock is never looked at
  bool orcamentosReservam = false;  // LOJ 140 "S": open budgets hold their quantities
  bool checaPedidos = true;         // PRO 30 not "N": sales leave what open orders need
};

// True when a recording of `tipoVenda` ("V" sale, "O" budget) checks stock,
// and when the product list shows only what is available: a sale, or a
// budget of a shop whose budgets hold stock; never when the shop sells
// without stock.
bool ChecaEstoque(std::string_view tipoVenda, const RegrasLoja& regras);

// One line to be recorded.
struct LinhaVenda {
  std::string codigo, cor, tam, deposito;
  double quantidade = 0;
};

// What the stock checks compare a line with: the stock of its rows and the
// quantities held by open budgets of other sales, by reservations and by
// released open orders.
struct SaldoLinha {
  double estoque = 0;
  double orcamentos = 0;
  double reservada = 0;
  double pedidos = 0;
};

// The message refusing `linha` of a recording of `tipoVenda`, or nullopt when
// the stock allows it. Each quantity held elsewhere is compared on its own
// with the stock (stock − held), not their total. Requires ChecaEstoque.
std::optional<std::string> FaltaEstoque(const LinhaVenda& linha, const SaldoLinha& saldo, std::string_view tipoVenda,
                                        const RegrasLoja& regras);

// The message refusing a line whose price is zero.
std::string PrecoZerado(const LinhaVenda& linha);

// The listing status of the VENDA row aliased VEN as a SQL CASE over its
// flags: 0 open sale, 1 open budget, 3 closed sale, 4 open exchange or
// return, 6 closed exchange or return, 5 closed budget, 2 cancelled (first
// match wins). Holds no value from outside.
std::string StatusSql();

// The condition of a `status` filter on VEN, starting with "\nAND ", or ""
// when the status selects every row. "0" to "6": that status; "7": open
// sales and open budgets; anything else (blank included): every row.
// Holds no value from outside.
std::string CondicaoStatus(std::string_view status);

}  // namespace navro::services::varejo
