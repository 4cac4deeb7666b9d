#include "Services/Cor.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceCor::Get(const std::string& cor, const std::string& empresa) {
  SqlParams p;
  const std::string codes = Blank(cor) ? "" : p.CodeList(cor);
  std::string sql = "SELECT *\nFROM " + DBLocal("CADCOR", empresa);
  if (!codes.empty()) sql += "\nWHERE COR IN (" + codes + ")";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceCor::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{
      .logicalTable = "CADCOR",
      .codeColumn = "COR",
      .codeSize = 6,
      .required = {{"DESCRICAO", "descricao inválida."}},
      .logScreen = "CADASTRO DE CORES",
      .logText = [](const std::string& code,
                    const db::DataSet& row) { return "INCLUSAO DA COR " + code + " - " + FieldText(row, "DESCRICAO"); },
      .answer = "Cor cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
