// The commission rules an order's items are looked up in.
#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

std::vector<pedido::RegraComissao> TServicePedido::RegrasComissao(const std::string& codrep) {
  // The rules live in the default company. One read per order: the cascade
  // of every item then runs over these rows (ComissaoCascade), instead of up
  // to eleven queries per item.
  SqlParams b;
  db::DataSet rows = Open(
      PrepareSQL("SELECT CODREP, REGIAO, PRODUTO, GRUPO, LINHA, MARCA, DESC_DE, DESC_ATE, PRAZO_DE, PRAZO_ATE, "
                 "COMISSAO\n"
                 "FROM " + DBLocal("GRUPO_COMISSAO", "") + "\n"
                 "WHERE (CODREP = " + b(codrep) + " OR CODREP = '*')\n"
                 "ORDER BY DESC_DE"),
      b);
  auto optional = [&rows](const char* field) -> std::optional<double> {
    if (FieldIsNull(rows, field)) return std::nullopt;
    return FieldNumber(rows, field);
  };
  std::vector<pedido::RegraComissao> regras;
  for (rows.first(); !rows.eof(); rows.next()) {
    regras.push_back({FieldText(rows, "CODREP"), FieldText(rows, "REGIAO"), FieldText(rows, "PRODUTO"),
                      FieldText(rows, "GRUPO"), FieldText(rows, "LINHA"), FieldText(rows, "MARCA"),
                      optional("DESC_DE"), optional("DESC_ATE"), optional("PRAZO_DE"), optional("PRAZO_ATE"),
                      FieldNumber(rows, "COMISSAO")});
  }
  return regras;
}

}  // namespace navro::services
