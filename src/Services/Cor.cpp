#include "Services/Cor.h"

#include <stdexcept>

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceCor::Get(const std::string& cor, const std::string& empresa) {
  const std::string codes = Blank(cor) ? "" : QuotedCodeList(cor);
  std::string sql = "SELECT *\nFROM " + DBLocal("CADCOR", empresa);
  if (!codes.empty()) sql += "\nWHERE COR IN (" + codes + ")";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceCor::Post(const std::string& body, const std::string& empresa) {
  const std::string table = DBLocal("CADCOR", empresa);
  db::DataSet row = LoadBody(*this, table, ParseBodyArray(body));
  const std::string descricao = FieldText(row, "DESCRICAO");
  if (Blank(descricao)) throw std::runtime_error("descricao inválida.");

  const std::string cor = ProximoERP(empresa, "CADCOR", "COR", 6);
  row.value(static_cast<std::size_t>(row.fieldIndex("COR"))) = cor;
  // The row and its audit entry are committed together (GerarLogERP commits).
  Connection().startTransaction();
  InsertRow(table, row);
  GerarLogERP("CADASTRO DE CORES", "INCLUSAO DA COR " + cor + " - " + descricao, providers::TOperacaoLog::oplInclusao,
              cor, "API", empresa);
  Connection().commitRetaining();
  return CreatedAnswer("Cor cadastrada com sucesso", cor);
}

}  // namespace navro::services
