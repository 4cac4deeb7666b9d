/*
 * Answers the shop-counter questions that need no database. ChecaEstoque decides whether stock
 * matters at all. FaltaEstoque then tests one line against its balance and returns the first
 * refusal message, with ItemLines identifying the item. StatusSql and CondicaoStatus render
 * kStatusRules as a SQL CASE and as a filter, so a row's listed status and the filter on it come
 * from the same table.
 */
#include "Services/VarejoRules.h"

#include "Utils/Text.h"

namespace navro::services::varejo {

namespace {

const std::string kCrLf = "\r\n";

std::string ItemLines(const LinhaVenda& l) {
  // Lines are CRLF-separated; callers put their own heading first, so every refusal ends with the
  // same product, colour and size block.
  return "Produto: " + l.codigo + kCrLf + "Cor: " + l.cor + kCrLf + "Tamanho: " + l.tam;
}

// Conditions over the flags, one per status, in the order the CASE tests them.
struct StatusRule {
  const char* status;
  const char* condition;
};
// Order matters because the CASE takes the first WHEN that holds. A row with CANCELADA '1', TROCA
// '1' and FECHADA '0' fails the first three rules, matches the fourth and lists as 4, not 2.
constexpr StatusRule kStatusRules[] = {
    {"0", "VEN.CANCELADA = '0' AND VEN.FECHADA = '0' AND VEN.TROCA = '0' AND VEN.DEVOLUCAO = '0' AND "
          "VEN.ORCAMENTO = '0'"},
    {"1", "VEN.CANCELADA = '0' AND VEN.FECHADA = '0' AND VEN.TROCA = '0' AND VEN.DEVOLUCAO = '0' AND "
          "VEN.ORCAMENTO = '1'"},
    {"3", "VEN.FECHADA = '1' AND VEN.CANCELADA = '0' AND VEN.TROCA = '0' AND VEN.DEVOLUCAO = '0' AND "
          "VEN.ORCAMENTO = '0'"},
    {"4", "(VEN.TROCA = '1' OR VEN.DEVOLUCAO = '1') AND VEN.FECHADA = '0'"},
    {"6", "(VEN.TROCA = '1' OR VEN.DEVOLUCAO = '1') AND VEN.FECHADA = '1'"},
    {"5", "VEN.FECHADA = '1' AND VEN.ORCAMENTO = '1'"},
    {"2", "VEN.CANCELADA = '1'"},
};

}  // namespace

bool ChecaEstoque(std::string_view tipoVenda, const RegrasLoja& regras) {
  // Selling without stock overrides every other setting, even for a plain sale.
  if (regras.vendeSemEstoque) return false;
  return tipoVenda == "V" || (tipoVenda == "O" && regras.orcamentosReservam);
}

std::optional<std::string> FaltaEstoque(const LinhaVenda& linha, const SaldoLinha& saldo, std::string_view tipoVenda,
                                        const RegrasLoja& regras) {
  const double q = linha.quantidade;
  // The tests run in order and the first one that fails decides the message. For example, stock
  // 10, budgets holding 4 with budgets reserving, and quantity 7 pass this test but fail the next
  // one, whose message has no depot line.
  if (q > saldo.estoque)
    return "Item com estoque insuficiente." + kCrLf + ItemLines(linha) + kCrLf + "Deposito: " + linha.deposito;
  if (regras.orcamentosReservam && q > saldo.estoque - saldo.orcamentos)
    return "Item com estoque insuficiente." + kCrLf + ItemLines(linha);
  // Reservations and open orders bind only real sales; a budget passes once it fits the stock and,
  // where budgets reserve, the stock left by other budgets.
  if (tipoVenda == "V") {
    if (q > saldo.estoque - saldo.reservada)
      return "Produto com quantidade reservada." + kCrLf + "Quantidade reservada:: " + utils::FloatToStr(saldo.reservada) +
             kCrLf + ItemLines(linha);
    if (regras.checaPedidos && q > saldo.estoque - saldo.pedidos)
      return "Produto com estoque reservado em pedidos." + kCrLf + "Quantidade reservada:: " +
             utils::FloatToStr(saldo.pedidos) + kCrLf + ItemLines(linha);
  }
  return std::nullopt;
}

std::string PrecoZerado(const LinhaVenda& linha) {
  return "Itens possui preço zerado. Impossível continuar." + kCrLf + ItemLines(linha);
}

std::string StatusSql() {
  std::string sql = "CASE";
  // Each status is written unquoted, so the CASE yields a number, which the numeric IN (0, 1) and
  // = comparisons below rely on.
  for (const StatusRule& r : kStatusRules) sql += "\n  WHEN " + std::string(r.condition) + " THEN " + r.status;
  return sql + "\nEND";
}

std::string CondicaoStatus(std::string_view status) {
  // The status a row lists with is the CASE's first match, so the filter is the CASE itself.
  if (status == "7") return "\nAND (" + StatusSql() + ") IN (0, 1)";
  // A status that is neither "7" nor in the table falls through to "", so no filter is added.
  for (const StatusRule& r : kStatusRules)
    if (status == r.status) return "\nAND (" + StatusSql() + ") = " + r.status;
  return "";
}

}  // namespace navro::services::varejo
