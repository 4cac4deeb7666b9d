// The list of orders with their boxes (GET "/Expedicao", "/BuscarExpedicao").
#include "Services/Expedicao.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// "a,,b, " → ["a","b"]; a value already listed is not repeated.
void AddInvoices(bj::array& invoices, std::string_view text) {
  std::size_t start = 0;
  // Using <= visits the piece after a trailing comma, so "a,,b, " yields the pieces "a", "", "b"
  // and " ". Trimming makes the last two empty, and they are skipped.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string nota = utils::Trim(text.substr(start, end - start));
    bool listed = false;
    // This is a linear scan of what is already listed, so a repeated number across pieces or calls
    // on one array is added once.
    for (const bj::value& v : invoices) listed = listed || v.as_string() == nota;
    if (!nota.empty() && !listed) invoices.emplace_back(nota);
    start = end + 1;
  }
}

// The filters of both queries, after "WHERE 1 = 1".
std::string Filters(SqlParams& p, const std::string& numero, const std::optional<utils::DateTime>& data,
                    const std::string& liberado, const std::string& caixa) {
  // Every value is bound through p, so the same SqlParams must go to Open with the SQL that holds
  // this text.
  std::string sql = p.Equals("PEDIDO3.NUMERO", numero);
  // Only the date part of the parsed date-time is compared, from that day on.
  if (data) sql += "\nAND PEDIDO3.DATA >= " + p(data->date);
  // A null LIBERADO is treated as 'N', so asking for 'N' also matches rows that never had the flag
  // set.
  if (!Blank(liberado)) sql += "\nAND COALESCE(PEDIDO3.LIBERADO, 'N') = " + p(liberado);
  return sql + p.Equals("PEDIDO3.CAIXA", caixa);
}

}  // namespace

boost::json::array TServiceExpedicao::Get(const std::string& sNumero, const std::string& sEmpresa,
                                          const std::string& sData, const std::string& sLiberado,
                                          const std::string& sCaixa, const std::string& sItens) {
  // At least one of the two filters is required, so the list is never the whole table.
  if (Blank(sNumero) && Blank(sData)) throw std::runtime_error("obrigatório informar numero ou data.");
  std::optional<utils::DateTime> data;
  if (!Blank(sData)) {
    data = utils::ParseDateTime(sData);
    if (!data) throw std::runtime_error("data inválida.");
  }
  const std::string tabCaixas = DBLocal("PEDIDO3", sEmpresa);

  // The orders of the page.
  SqlParams po;
  const std::string orders =
      "SELECT PEDIDO.NUMERO, PEDIDO.CODCLI, PEDIDO.TAB_TRANS,\n"
      "LIST[DISTINCT PEDIDO3.NOTAFISCAL, ',', PEDIDO3.NOTAFISCAL] AS NOTAFISCAL,\n"
      "SUM(PEDIDO3.QTDE) AS QTDE, SUM(PEDIDO3.QTDE_F) AS QTDE_F, MAX(PEDIDO3.DATA) AS DATA\nFROM " +
      DBLocal("PEDIDO", sEmpresa) + " PEDIDO\nINNER JOIN " + tabCaixas +
      " PEDIDO3 ON (PEDIDO3.NUMERO = PEDIDO.NUMERO)\nWHERE 1 = 1" + Filters(po, sNumero, data, sLiberado, sCaixa) +
      "\nGROUP BY PEDIDO.NUMERO, PEDIDO.CODCLI, PEDIDO.TAB_TRANS\nORDER BY PEDIDO.NUMERO";
  // Only this orders query is paged. The box query below covers just the order numbers of this
  // page.
  db::DataSet pedidos = OpenPaged(PrepareSQL(orders), po);
  if (pedidos.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  // The box rows of those orders.
  SqlParams pb;
  std::string numeros;
  for (pedidos.first(); !pedidos.eof(); pedidos.next())
    numeros += (numeros.empty() ? "" : ", ") + pb(FieldValue(pedidos, "NUMERO"));
  db::DataSet rows = Open(
      PrepareSQL("SELECT PEDIDO3.NUMERO, PEDIDO3.CAIXA, PEDIDO3.CODIGO, PEDIDO3.COR, PEDIDO3.TAM, PEDIDO3.ORDEM,\n"
                 "PEDIDO3.QTDE, PEDIDO3.QTDE_F, PEDIDO3.PESO, PEDIDO3.NOTAFISCAL\nFROM " +
                 tabCaixas + " PEDIDO3\nWHERE PEDIDO3.NUMERO IN (" + numeros + ")" +
                 Filters(pb, "", data, sLiberado, sCaixa) + "\nORDER BY PEDIDO3.NUMERO, PEDIDO3.CAIXA"),
      pb);

  // Per order, its consecutive rows of one box make the box.
  struct Caixa {
    std::string numero;
    double qtde = 0, qtdeF = 0, peso = 0;
    bj::array notas, itens;
  };
  std::map<std::string, std::vector<Caixa>> caixasPorPedido;
  const auto converter = converter::TConverter::ForDataSet(rows);
  for (rows.first(); !rows.eof(); rows.next()) {
    // Rows arrive ordered by NUMERO and CAIXA, so all rows of one box are consecutive within their
    // order.
    std::vector<Caixa>& caixas = caixasPorPedido[FieldText(rows, "NUMERO")];
    const std::string numeroCaixa = FieldText(rows, "CAIXA");
    // A new box starts whenever the box number differs from the last box of this order.
    if (caixas.empty() || caixas.back().numero != numeroCaixa) {
      caixas.emplace_back();
      caixas.back().numero = numeroCaixa;
    }
    Caixa& caixa = caixas.back();
    caixa.qtde += FieldNumber(rows, "QTDE");
    caixa.qtdeF += FieldNumber(rows, "QTDE_F");
    // The weight is taken from the box's first row with a nonzero PESO, not summed. In the POST
    // route every row of a box is written with the whole box's weight.
    if (caixa.peso == 0) caixa.peso = FieldNumber(rows, "PESO");
    AddInvoices(caixa.notas, FieldText(rows, "NOTAFISCAL"));
    if (sItens == "S") {
      // The columns that the box level already shows are erased from each item.
      bj::object item = *converter.RowToJSON(converter::ncLowerCase);
      for (const char* key : {"numero", "caixa", "peso", "notafiscal"}) item.erase(key);
      caixa.itens.emplace_back(std::move(item));
    }
  }

  bj::array result;
  const auto orderConverter = converter::TConverter::ForDataSet(pedidos);
  for (pedidos.first(); !pedidos.eof(); pedidos.next()) {
    bj::object pedido = *orderConverter.RowToJSON(converter::ncLowerCase);
    bj::array invoices;
    AddInvoices(invoices, FieldText(pedidos, "NOTAFISCAL"));
    // Replaces the comma-joined NOTAFISCAL of the query with a deduplicated array.
    pedido["notafiscal"] = std::move(invoices);
    double peso = 0, pesoF = 0;
    bj::array caixas;
    // operator[] gives an empty list for an order with no box rows, which then gets peso 0 and no
    // boxes.
    for (Caixa& caixa : caixasPorPedido[FieldText(pedidos, "NUMERO")]) {
      // Boxes A (qtde 3, qtde_f 0, peso 2) and B (qtde 1, qtde_f 1, peso 1.5) give peso 3.5 and
      // peso_f 1.5.
      if (caixa.qtde > 0) peso += caixa.peso;
      if (caixa.qtdeF > 0) pesoF += caixa.peso;
      bj::object json{{"caixa", caixa.numero}, {"qtde", caixa.qtde}, {"qtde_f", caixa.qtdeF}, {"peso", caixa.peso},
                      {"notafiscal", std::move(caixa.notas)}};
      if (sItens == "S") json["itens"] = std::move(caixa.itens);
      caixas.emplace_back(std::move(json));
    }
    pedido["peso"] = peso;
    pedido["peso_f"] = pesoF;
    pedido["caixas"] = std::move(caixas);
    result.emplace_back(std::move(pedido));
  }
  return result;
}

}  // namespace navro::services
