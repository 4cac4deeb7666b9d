/*
 * Lists a company's price rows from TABPRECO, paged, with each row's price table code returned as
 * CODIGO and its product code as PRODUTO.
 */
#include "Services/Preco.h"

#include <stdexcept>

#include "Services/PurchasingRules.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServicePreco::Get(const std::string& produto, const std::string& codigo,
                                      const std::string& descProduto, const std::string& empresa) {
  if (Blank(produto) && Blank(codigo)) throw std::runtime_error("Parâmetro de consulta inválido.");
  SqlParams p;
  std::string sql =
      "SELECT TABPRECO.REGIAO AS CODIGO, TABPRECO.DESCRICAO, TABPRECO.CODIGO AS PRODUTO, TABPRECO.DESC_PRODUTO,\n"
      "TABPRECO.PRECO_00\n"
      "FROM " + DBLocal("TABPRECO", empresa) + " TABPRECO\n"
      "WHERE 1=1";
  std::string tabelas;
  // Each table code from TabelasDePreco is bound as its own parameter; an empty list adds no
  // REGIAO filter.
  for (const std::string& tabela : compras::TabelasDePreco(codigo)) tabelas += (tabelas.empty() ? "" : ",") + p(tabela);
  if (!tabelas.empty()) sql += "\nAND TABPRECO.REGIAO IN (" + tabelas + ")";
  // p.Equals and p.Like add their condition only for a non-blank value, as the documented optional
  // filters.
  sql += p.Equals("TABPRECO.CODIGO", produto);
  sql += p.Like("TABPRECO.DESC_PRODUTO", descProduto);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY TABPRECO.REGIAO, TABPRECO.CODIGO"), p));
}

}  // namespace navro::services
