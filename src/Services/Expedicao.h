#pragma once
// Packing of sales orders into shipping boxes and the list of boxes.
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

class TServiceExpedicao : public providers::TProviderConnection {
 public:
  // Packs the scanned items of the body's first object ("pedido",
  // "funcionario", "itens" of {barra, lote, deposito, qtde}; optional "caixa",
  // "tp_caixa", "tipo_baixa") into a new box of the order, or rewrites the
  // given box keeping its contents. Items that match no order line, exceed
  // the line's open quantity plus the tolerance or, when shipping moves
  // stock, the stock on hand are left out and reported in "itens_erro". The
  // box rows, the stock exits, the weights and the audit row are written in
  // one transaction: all or nothing. Two packers of one order take turns (the
  // order row is locked while a box is written), so they cannot both take the
  // last piece; a stock row that a concurrent exit would drive below zero
  // fails the request. Answers [{"resultado", "numero", "caixa", "itens_erro"}].
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);

  // The orders with boxes, filtered by order, date (from), released flag and
  // box; numero or data is required. Each order lists its boxes with their
  // quantities, weight and invoices, and their rows when sItens is "S". Paged
  // by order.
  boost::json::array Get(const std::string& sNumero, const std::string& sEmpresa, const std::string& sData,
                         const std::string& sLiberado, const std::string& sCaixa, const std::string& sItens);

 private:
  // Stock on hand: the sum of PA_ITEN.QUANTIDADE of code, colour and size
  // (kind "P"), or of MAT_ITEN.QTDE of code and colour (any other kind),
  // restricted to lot, deposit and (products) quality when they are given.
  double SaldoEstoqueExpedicao(const std::string& empresa, const std::string& codigo, const std::string& tipo,
                               const std::string& qualidade, const std::string& cor, const std::string& tam,
                               const std::string& lote, const std::string& deposito);
};

}  // namespace navro::services
