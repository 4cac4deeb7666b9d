#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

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
};

}  // namespace navro::services
