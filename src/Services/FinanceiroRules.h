#pragma once
// Rules of the receivables and payables routes that need no database.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Value.h"

namespace navro::services::financeiro {

// A receivables filter date "dd/mm/yyyy". A text that is not such a date
// (31/02/2024, "abc") is day zero, 30/12/1899, so the filter lets every
// dated row through.
db::Date DataFiltro(std::string_view text);

// One payment confirmation: the bank's registration id of the receivable
// (at most 20 characters) and the agreement code of its portfolio (at most 10).
struct Confirmacao {
  std::string id;
  std::string convenio;
};

// The usable confirmations of a body array, in order: elements that are
// objects with both "id" and "numeroConvenio" (values as text; numbers by
// their JSON text) and whose id is not blank. Other elements are skipped.
std::vector<Confirmacao> ConfirmacoesDoCorpo(std::string_view body);

// The last 10 characters of an id: the bank's number of the slip (NRBANCO)
// when the id is the agreement code followed by it.
std::string NossoNumeroDoId(std::string_view id);

// "S" released, "A" awaiting release, "N" blocked; letter case counts.
bool BloqueioValido(std::string_view bloqueio);

// The audit text of a payable's status change.
std::string TextoLiberacao(std::string_view numero, double saldo, std::string_view empresa,
                           std::string_view bloqueio, const db::Date& vencimento);

}  // namespace navro::services::financeiro
