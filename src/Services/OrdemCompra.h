#pragma once
// Purchase orders (COMPRA with its lines CO_ITEN): the list, one order with
// its lines, the buyer's correction, and the release or rejection by an
// approver within the approver's limit (VALIDA_CAMPO).
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"
#include "Services/PurchasingLists.h"

namespace navro::services {

class TServiceOrdemCompra : public providers::TProviderConnection {
 public:
  // Orders with open lines (SITUACAO "A") and their totals, dated on or
  // after filter.emissao, whose release state is filter.liberado (blank:
  // under analysis, LIBERADO empty or NULL); optionally of the supplier with
  // CNPJ filter.cnpj; one company or every company of the user. Paged.
  boost::json::array GetLista(const PurchasingListFilter& filter);
  // One order with its total and its lines under "itens".
  boost::json::array Get(const std::string& numero, const std::string& empresa);
  // The correction: the header's non-null members update the order (its
  // release state excepted: only PatchStatus changes it), each of "itens"
  // the line of its ORDEM. All checked first, then written in one
  // transaction with the audit row.
  boost::json::array Patch(const std::string& numero, const std::string& empresa, const std::string& body);
  // Release ("S"), rejection ("N") or back to analysis ("") by the approver
  // `usuario`, refused when the order's stored total exceeds the approver's
  // limit. When `token` belongs to a user, `usuario` must name that user.
  boost::json::array PatchStatus(const std::string& numero, const std::string& usuario, const std::string& empresa,
                                 const std::string& body, const std::string& token);

 private:
  // The approver's ACESSO_USUARIOS.CODIGO when `token` belongs to a user
  // ("" otherwise); throws "Parâmetro inválido: usuario." when that user's
  // NOME is not `usuario` (compared without regard to case).
  std::string AprovadorDoToken(const std::string& token, const std::string& usuario);
  // The greatest approval limit (VALIDA_CAMPO, TIPO "2") of the user with
  // code `codigo`, or when it is "" of the user named `usuario`; 0 when none.
  double LimiteDeAprovacao(const std::string& codigo, const std::string& usuario);
};

}  // namespace navro::services
