#pragma once
#include <functional>
#include <string>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"

namespace navro::classes {
class TEstoque;
}

namespace navro::services {

// Finished-goods stock of the default company.
class TServiceEstoque : public providers::TProviderConnection {
 public:
  // The availability of product `sCodigo` per bar code, colour and size:
  // stock, stock plus picked minus released orders ("saldo_estoque", 0 when
  // not positive), grid orders, the customer bar code and the open quantity
  // of production orders in active periods. Orders and production orders
  // count in every company of `sUsuario` when `sTodasEmp` is "S". The other
  // arguments filter (blank: no filter); `sColecao` (";"-separated) limits
  // the orders to those collections.
  boost::json::array GetProdutoEstoque(const std::string& sCodigo, const std::string& sCor,
                                       const std::string& sTamanho, const std::string& sDeposito,
                                       const std::string& sTodasEmp, const std::string& sUsuario,
                                       const std::string& sColecao, const std::string& sCorAtiva);

  // Manual entries or exits (header "operacao" "E" or "S") of the body's
  // items, each item with its audit row in one transaction; items that are
  // not found, lack stock or fail are reported in "itens_erro" and the others
  // are posted. With `bApp` the movements say "NAVRO Gestão" and the audit
  // rows name `sUsuario`; otherwise both say "API".
  boost::json::array Post(const std::string& sBody, const std::string& sUsuario, const std::string& sEmpresa,
                          bool bApp);
  // Moves each item from "deposito_orig" to "deposito_dest": the exit and
  // the entry with the audit row in one transaction per item.
  boost::json::array PostTransferencia(const std::string& sBody, const std::string& sUsuario,
                                       const std::string& sEmpresa, bool bApp);
  // Stock rows with product, colour and deposit descriptions; blank
  // arguments do not filter; `sEstoque` "1" only positive, "2" only not
  // positive quantities. Paged; "Nenhum registro encontrado." when empty.
  boost::json::array Get(const std::string& sEmpresa, const std::string& sCodigo, const std::string& sCor,
                         const std::string& sTam, const std::string& sDeposito, const std::string& sLote,
                         const std::string& sEstoque, const std::string& sCorAtiva);
  // Movements of `sDeposito` from date `sData` ("dd/mm/yyyy", at most 5 days
  // back: "data inválida.") and time `sHora` on, optionally of one operation.
  boost::json::array GetMovimentacao(const std::string& sData, const std::string& sHora,
                                     const std::string& sDeposito, const std::string& sOperacao,
                                     const std::string& sEmpresa);

 private:
  // A checked request body: header values and the item table (TbItens).
  struct Movimento {
    std::string empresa, documento, operacao, tipoBaixa, funcionario, origem, destino;
    db::DataSet itens;
  };
  Movimento LerMovimento(const std::string& sBody, bool transferencia, const std::string& sEmpresa);
  bool Existe(const char* tabela, const std::string& codigo, const std::string& sEmpresa);
  std::string DepositoPadrao(const std::string& sEmpresa);
  // Finds each item's stock row (bar code, customer bar code, or code, colour
  // and size) and, with `verificaSaldo`, checks its quantity in
  // `depositoFixo` (blank: the item's deposit); marks valido and motivo.
  void ResolveItens(Movimento& mov, bool verificaSaldo, const std::string& depositoFixo);
  void PreparaMovimento(classes::TEstoque& e, const Movimento& mov, bool bApp);
  // Runs `postaItem` for each valid item (the table's current row) in a
  // transaction of its own; a failure marks the item with its message.
  void PostaItens(Movimento& mov, const std::function<void()>& postaItem);
};

}  // namespace navro::services
