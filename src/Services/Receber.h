#pragma once
// Receivables (RECEBER with their payments RECEBERB): the list, and the
// payment confirmations that banks' callers send.
#include <optional>
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The query filters of the receivables list; "" = absent.
struct ReceberListFilter {
  std::string numero, cnpj, emissao, vencimento, vencimentoFim, pagamento, movimento, situacao, empresa, pedido,
      todasEmpresas, usuario, tipo;
};

class TServiceReceber : public providers::TProviderConnection {
 public:
  // Receivables with customer, batch, last payment day and open balance
  // ("saldo") of one company, or of every active company of the user when
  // todas_empresas is "S". Requires a date filter or the number. Unreadable
  // dates filter from 30/12/1899. A blank "tipo" lists the kinds N, CD and CH.
  // Paged, in the database's order.
  boost::json::array Get(const ReceberListFilter& filter);

  // Payment confirmations: each element marks one receivable of any company
  // paid (SITUACAO "P"), found by its registration id or else by its
  // portfolio's agreement code and its slip number (the id's last 10
  // characters). Each element is written with its customer's change day and
  // its audit row in one transaction of its own; a receivable already paid
  // is left as it is and audited as "DUPLICATA JA CONFIRMADA"; an unknown one
  // is audited and skipped. Throws "Parâmetro inválido: id." when no element
  // is usable. Answers [{"result": "Operação concluída."}].
  boost::json::array PatchStatus(const std::string& body);

 private:
  struct Duplicata {
    std::string numero, codcli, emp;
  };
  // The first receivable of all companies that the query (with "{}" and
  // table placeholders) finds.
  std::optional<Duplicata> Primeira(const std::string& sql, const providers::SqlParams& params);
  void Confirmar(const Duplicata& d);
};

}  // namespace navro::services
