#include "Services/FinanceiroRules.h"

#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/NumberFormat.h"
#include "Utils/Text.h"

namespace navro::services::financeiro {

db::Date DataFiltro(std::string_view text) { return utils::ParseDate(text).value_or(db::Date{}); }

std::vector<Confirmacao> ConfirmacoesDoCorpo(std::string_view body) {
  std::vector<Confirmacao> out;
  for (const boost::json::value& element : ParseBodyArray(body)) {
    if (!element.is_object()) continue;
    const boost::json::object& obj = element.as_object();
    if (!obj.contains("id") || !obj.contains("numeroConvenio")) continue;
    Confirmacao c{utils::FirstCharacters(pedido::MemberText(obj, "id"), 20),
                  utils::FirstCharacters(pedido::MemberText(obj, "numeroConvenio"), 10)};
    // A blank id would match every receivable without a registration id.
    if (Blank(c.id)) continue;
    out.push_back(std::move(c));
  }
  return out;
}

std::string NossoNumeroDoId(std::string_view id) {
  return std::string(id.size() > 10 ? id.substr(id.size() - 10) : id);
}

bool BloqueioValido(std::string_view bloqueio) { return bloqueio == "S" || bloqueio == "N" || bloqueio == "A"; }

std::string TextoLiberacao(std::string_view numero, double saldo, std::string_view empresa,
                           std::string_view bloqueio, const db::Date& vencimento) {
  return "LIBERACAO DA A.P. " + std::string(numero) + " SALDO " +
         utils::FloatToStrBR(saldo) + " EMPRESA " + std::string(empresa) +
         " STATUS PARA " + std::string(bloqueio) + " VENCTO " + utils::FormatDate(vencimento);
}

}  // namespace navro::services::financeiro
