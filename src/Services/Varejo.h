#pragma once
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"
#include "Providers/SqlParams.h"
#include "Services/VarejoRules.h"

namespace navro::services {

// The shop counter: products a till may sell, sales and budgets with their
// stock checks and stock exits, the sales list and one sale.
class TServiceVarejo : public providers::TProviderConnection {
 public:
  // Products of the till's deposit with price and available quantity. `sVenda`
  // is the sale being edited (its own budget lines do not count against it);
  // `sBarra` a bar code or product code; `sFiltro` a code prefix or a piece of
  // the description. Paged; [] when nothing matches.
  boost::json::array GetProdutoVarejoLista(const std::string& sVenda, const std::string& sTipoVenda,
                                           const std::string& sRegiao, const std::string& sUsuario,
                                           const std::string& sEmpresa, const std::string& sBarra,
                                           const std::string& sFiltro);
  // Sales from `sData` ("dd/mm/yyyy", required) up to `sDatafim`, by status
  // and representatives. Paged; [] when nothing matches.
  boost::json::array GetVendaVarejoLista(const std::string& sData, const std::string& sDatafim,
                                         const std::string& sStatus, const std::string& sEmpresa,
                                         const std::string& sCodrep, const std::string& sCodrep2);
  // One sale with its lines: [{..., "itens": [...]}].
  boost::json::array GetBuscarVendaVarejo(const std::string& sVenda, const std::string& sEmpresa);
  // Records a sale ("V", its stock leaves through TEstoque) or a budget ("O",
  // replacing an earlier one of the same number). Everything is checked first
  // and written in one transaction: all the rows or none.
  boost::json::array PostVendaVarejo(const std::string& sUsuario, const std::string& sEmpresa,
                                     const std::string& sBody);

 private:
  // The condition that selects a bar code or product code (starting with
  // "\nAND "), or "" when the text is found nowhere.
  std::string CondicaoBarra(const std::string& sBarra, const std::string& sEmpresa, providers::SqlParams& p);
  varejo::RegrasLoja Regras(const std::string& sEmpresa);
  // The deposit a user's till sells from: its VENDA_CAIXA row, else the
  // deposit of priority 1.
  std::string DepositoCaixa(const std::string& sUsuario, const std::string& sEmpresa);

  // The quantities a line is checked against (see varejo::SaldoLinha). Empty
  // lote or deposito: every lot or deposit.
  double QtdeEstoque(const varejo::LinhaVenda& l, const std::string& lote, const std::string& sEmpresa);
  double QtdeOrcamentos(const varejo::LinhaVenda& l, const std::string& lote, long long codven,
                        const std::string& sEmpresa);
  double QtdeReservada(const varejo::LinhaVenda& l, const std::string& lote, const std::string& sEmpresa);
  double QtdePedidos(const varejo::LinhaVenda& l, const std::string& sEmpresa);
  // Locks the stock rows a line takes from until the transaction ends, so
  // that two tills cannot both take the last piece.
  void TravarEstoque(const varejo::LinhaVenda& l, const std::string& lote, const std::string& sEmpresa);
};

}  // namespace navro::services
