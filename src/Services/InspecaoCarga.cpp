#include "Services/Inspecao.h"

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {
namespace {

// The orders with an open quantity, joined as OF1 with the open total as
// OF_ITEN.QTDE. The items are summed in a derived table so that joining the
// order's lots afterwards cannot count an item once per lot.
std::string OpenOrders(const TServiceInspecao& conn, const std::string& empresa) {
  return conn.DBLocal("OF1", empresa) + " OF1\n"
         "INNER JOIN (SELECT NUMERO, SUM(QTDE) AS QTDE FROM " + conn.DBLocal("OF_ITEN", empresa) +
         " GROUP BY NUMERO HAVING SUM(QTDE) > 0) OF_ITEN ON (OF_ITEN.NUMERO = OF1.NUMERO)\n";
}

}  // namespace

boost::json::array TServiceInspecao::GetBuscarCargaInspecao(const std::string& empresa) {
  // Lots whose sector, workshop or part has no master row are still sent.
  // Ordered by order, sector, part, workshop and sending day (positions,
  // as SELECT DISTINCT may only be ordered by what it selects).
  const db::DataSet ops = Open(PrepareSQL(
      "SELECT DISTINCT OF1.NUMERO, OF1.CODIGO AS PRODUTO, PRODUTO.DESCRICAO AS DESC_PRODUTO,\n"
      "FACCAO.OP AS SETOR, CADFLUXO.DESCRICAO AS DESC_SETOR, FACCAO.CODCLI AS FACCAO,\n"
      "ENTIDADE.NOME AS DESC_FACCAO, FACCAO.PARTE, TIPO_APL.DESCRICAO AS DESC_PARTE, FACCAO.DT_S,\n"
      "FACCAO.PRECO AS PRECO, OF_ITEN.QTDE\nFROM " + OpenOrders(*this, empresa) +
      "INNER JOIN " + DBLocal("FACCAO", empresa) + " FACCAO ON (FACCAO.NUMERO = OF1.NUMERO)\n"
      "LEFT JOIN " + DBLocal("PRODUTO", empresa) + " PRODUTO ON (PRODUTO.CODIGO = OF1.CODIGO)\n"
      "LEFT JOIN " + DBLocal("CADFLUXO", empresa) + " CADFLUXO ON (CADFLUXO.CODIGO = FACCAO.OP)\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", empresa) + " ENTIDADE ON (ENTIDADE.CODCLI = FACCAO.CODCLI)\n"
      "LEFT JOIN " + DBLocal("TIPO_APL", empresa) + " TIPO_APL ON (TIPO_APL.CODIGO = FACCAO.PARTE)\n"
      "ORDER BY 1, 4, 8, 6, 10"));
  boost::json::array opRows = RowsOrNotFound(ops);

  // FAIXA_ITEN.ORDEM is the size's position in its range. Ordered by
  // product, measure, size position and part.
  const db::DataSet medidas = Open(PrepareSQL(
      "SELECT DISTINCT OF1.CODIGO AS PRODUTO, PCP_MEDIDAS.PARTE, PCP_MEDIDAS.ABREV, PCP_MEDIDAS.DESCRICAO,\n"
      "PCP_MEDIDAS.ORDEM, PCP_MEDIDAS.TAM, FAIXA_ITEN.ORDEM AS POSICAO, PCP_MEDIDAS.MEDIDA,\n"
      "PCP_MEDIDAS.TOLERANCIA\nFROM " + OpenOrders(*this, empresa) +
      "INNER JOIN " + DBLocal("PRODUTO", empresa) + " PRODUTO ON (PRODUTO.CODIGO = OF1.CODIGO)\n"
      "INNER JOIN " + DBLocal("FAIXA_ITEN", empresa) + " FAIXA_ITEN ON (FAIXA_ITEN.FAIXA = PRODUTO.FAIXA)\n"
      "INNER JOIN " + DBLocal("PCP_MEDIDAS", empresa) + " PCP_MEDIDAS ON (PCP_MEDIDAS.CODIGO = OF1.CODIGO\n"
      "AND PCP_MEDIDAS.TAM = FAIXA_ITEN.TAMANHO)\n"
      "WHERE PCP_MEDIDAS.ABREV <> ''\n"
      "ORDER BY 1, 5, 7, 2"));
  boost::json::array medidaRows =
      converter::TConverter::ForDataSet(medidas).RowsToJSON(converter::ncLowerCase).value_or(boost::json::array());

  return boost::json::array{boost::json::object{{"ops", std::move(opRows)}, {"medidas", std::move(medidaRows)}}};
}

}  // namespace navro::services
