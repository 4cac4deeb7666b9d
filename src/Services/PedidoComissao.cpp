// The commission rules an order's items are looked up in.
#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Utils/Text.h"

namespace navro::services {

std::vector<pedido::RegraComissao> TServicePedido::RegrasComissao(const std::string& codrep) {
  // The rules live in the default company. One read per order: the cascade
  // of every item then runs over these rows (ComissaoCascade), instead of up
  // to eleven queries per item.
  pedido::Binds b;
  db::DataSet rows = OpenBound(
      b, "SELECT CODREP, REGIAO, PRODUTO, GRUPO, LINHA, MARCA, DESC_DE, DESC_ATE, PRAZO_DE, PRAZO_ATE, COMISSAO\n"
         "FROM " + DBLocal("GRUPO_COMISSAO", "") + "\n"
         "WHERE (CODREP = " + b(codrep) + " OR CODREP = '*')\n"
         "ORDER BY DESC_DE");
  auto optional = [&rows](const char* field) -> std::optional<double> {
    if (pedido::IsNull(rows, field)) return std::nullopt;
    return pedido::Number(rows, field);
  };
  std::vector<pedido::RegraComissao> regras;
  for (rows.first(); !rows.eof(); rows.next()) {
    regras.push_back({pedido::Text(rows, "CODREP"), pedido::Text(rows, "REGIAO"), pedido::Text(rows, "PRODUTO"),
                      pedido::Text(rows, "GRUPO"), pedido::Text(rows, "LINHA"), pedido::Text(rows, "MARCA"),
                      optional("DESC_DE"), optional("DESC_ATE"), optional("PRAZO_DE"), optional("PRAZO_ATE"),
                      pedido::Number(rows, "COMISSAO")});
  }
  return regras;
}

}  // namespace navro::services
