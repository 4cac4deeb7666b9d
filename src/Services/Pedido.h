#pragma once
// Sales orders: lists and reads with items, reservations and invoices; the
// create or change of an order from a JSON document; commercial and financial
// status; delete; and a supplier's view of the orders holding its products.
//
// The writes of one create, item replacement, status change, supplier invoice
// or delete run in one transaction: a failure half-way leaves nothing behind.
// Orders without payment terms have an average term of 0 (see PrazoMedio).
#include <optional>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"
#include "Services/PedidoFields.h"
#include "Services/PedidoRules.h"

namespace navro::services {

// The filters of the order list; every field is optional ("" = absent).
struct PedidoListFilter {
  std::string empresa, emissao, alteracao, cnpj, situacao, statusCom, statusFin, todasEmpresas, usuario, codcli,
      codrep, cnpjRep;
};

// The filters of a supplier's order list; `cnpj` (the supplier's) is required.
struct PedidoFornecedorFilter {
  std::string emissao, alteracao, cnpj, bloqueio, financeiro, situacao, empresa, todasEmpresas, usuario, faturaIni,
      faturaFim;
};

class TServicePedido : public providers::TProviderConnection {
 public:
  // Orders with their item totals, oldest emission first; one company or the
  // union of the user's companies ("todas_empresas" = "S"). Paged.
  boost::json::array GetList(const PedidoListFilter& filter);
  // One order by number and/or customer order number, with "existe_reserva",
  // "reserva_liberada", "itens" and "notas".
  boost::json::array Get(const std::string& sNumero, const std::string& sPedCli, const std::string& sEmpresa);
  // Creates an order (no "numero" in the header) or changes one; with
  // sAlterarItens "S" a change replaces the items. A shortage of stock is
  // answered (200) with the "method-error-400" object and writes nothing.
  boost::json::array Post(const std::string& sBody, const std::string& sAlterarItens);
  // Commercial ("bloqueio") and financial ("financeiro") release, "0" or "1".
  boost::json::array PatchStatus(const std::string& sBody, const std::string& sNumero, const std::string& sEmpresa,
                                 const std::string& sUsuario);
  // The orders holding products of the supplier with CNPJ filter.cnpj. Paged.
  boost::json::array GetListaFornecedor(const PedidoFornecedorFilter& filter);
  // One order as the supplier sees it, with the supplier's items.
  boost::json::array GetPedidoFornecedor(const std::string& sNumero, const std::string& sCnpj,
                                         const std::string& sEmpresa);
  // Records the supplier's invoice: its open items become invoiced.
  boost::json::array PatchPedido(const std::string& sBody, const std::string& sNumero, const std::string& sEmpresa,
                                 const std::string& sCnpj, const std::string& sUsuario);
  // Deletes an order that has no invoiced items, reservations, picking,
  // invoices or production orders.
  boost::json::array Delete(const std::string& sNumero, const std::string& sEmpresa);

 private:
  // The order document of Post while it is processed.
  struct Documento {
    db::DataSet tbPedido;   // one row: PEDIDO's columns plus the held fields
    db::DataSet tbItens;    // PED_ITEN's columns plus BARRA, DEPOSITO, COLECAO_RESERVAR
    bool temItens = false;  // the header held an "itens" array
    std::vector<std::string> colecoesEstoque;  // collections counted by the stock check
    std::string empresa;
    std::string tabPedido, tabItens;           // physical names
  };
  // An item found by ValidarItem.
  struct ItemEncontrado {
    std::string codigo, cor, tam, linha, grupo, marca, reservar;
  };

  Documento LerDocumento(const std::string& sBody);
  // Resolves the items, computes their commission and the order's, and checks
  // the stock; returns the shortage answer when items are missing.
  std::optional<boost::json::array> PrepararItens(Documento& doc);
  boost::json::array IncluirPedido(Documento& doc);
  boost::json::array AlterarPedido(Documento& doc, bool alterarItens);
  // Inserts the items sorted by code, price, colour and size with their ORDEM.
  void GravarItens(Documento& doc, const std::string& numero);
  // Allocates the number and writes header, items and commission row
  // (retrying with a new number on a duplicate key). Leaves the transaction open.
  std::string GravarPedido(Documento& doc);

  ItemEncontrado ValidarItem(const std::string& tipo, const std::string& barra, const std::string& empresa,
                             const std::string& codigo, const std::string& cor, const std::string& tam);
  // The commission rules of the default company for a representative (and "*").
  std::vector<pedido::RegraComissao> RegrasComissao(const std::string& codrep);
  // Free stock of an item minus `quantidade`.
  double SaldoEstoque(const std::string& codigo, const std::string& cor, long long quantidade,
                      const std::string& empresa, const std::vector<std::string>& colecoes, const std::string& barra,
                      const std::string& deposito, const std::string& tam);
};

}  // namespace navro::services
