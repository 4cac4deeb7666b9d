#include "Services/ParteProduto.h"

#include <stdexcept>

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceParteProduto::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql =
      "SELECT PRO_FLUXO.CODIGO, PRO_FLUXO.PARTE, TIPO_APL.DESCRICAO, PRO_FLUXO.FLUXO, TIPO_APL.PRINCIPAL, "
      "TIPO_APL.ESTOQUE\nFROM " +
      DBLocal("PRO_FLUXO", empresa) + " PRO_FLUXO\nLEFT JOIN " + DBLocal("TIPO_APL", empresa) +
      " TIPO_APL ON (PRO_FLUXO.PARTE = TIPO_APL.CODIGO)\nWHERE 1=1" + p.Equals("PRO_FLUXO.CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceParteProduto::Post(const std::string& body, const std::string& empresa) {
  const std::string table = DBLocal("PRO_FLUXO", empresa);
  db::DataSet row = LoadBody(*this, table, ParseBodyArray(body));
  static const std::pair<const char*, const char*> kRequired[] = {{"CODIGO", "codigo inválido."},
                                                                  {"PARTE", "parte inválida."},
                                                                  {"FLUXO", "parte inválida."},
                                                                  {"PADRAO", "padrao inválido."}};
  for (const auto& [column, message] : kRequired)
    if (Blank(FieldText(row, column))) throw std::runtime_error(message);

  try {
    InsertRow(table, row);
  } catch (const db::DbError& e) {
    if (!e.duplicateKey()) throw;
    throw std::runtime_error("Parte já cadastrada para este produto e fluxo.");
  }
  return boost::json::array{boost::json::object{{"resultado", "Parte cadastrada com sucesso."}}};
}

}  // namespace navro::services
