#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Filters of the invoice list (GET "/Fatura"); blank ones filter nothing.
struct FaturaFilter {
  std::string fatura, codcli, cnpj, dtEmissao, tpBase, empresa;
};

// Filters of the invoices of sales orders (GET "/Fatura/Pedido").
struct FaturaPedidoFilter {
  std::string fatura, pedido, empresa, emissao, cnpj, todasEmpresas, usuario, impresso, tipoFiscal;
};

// Invoices of a company (tables NOTA, NOTA_REF, NOTA_XML).
class TServiceFatura : public providers::TProviderConnection {
 public:
  // Invoices with their customer and nature of operation, each with the
  // array "nota_ref" of the documents it refers to. Paged. Needs "fatura" or
  // "dt_emissao".
  boost::json::array GetFatura(const FaturaFilter& f);
  // Invoices of sales orders with carrier, delivery dates, key and whether
  // all their receivables carry a bank number; over all the user's companies
  // with todas_empresas "S". Paged. Needs "pedido", "fatura" or "emissao".
  boost::json::array GetPedido(const FaturaPedidoFilter& f);
  // [{"chave", "xml"}] of an invoice XML by order (the authorised invoice of
  // the order; wins when both are given) or by key; the XML in Base64.
  boost::json::array GetXML(const std::string& chave, const std::string& pedido, const std::string& empresa);
};

}  // namespace navro::services
