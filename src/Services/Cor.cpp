#include "Services/Cor.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceCor::Get(const std::string& cor, const std::string& empresa) {
  const std::string codes = Blank(cor) ? "" : QuotedCodeList(cor);
  std::string sql = "SELECT *\nFROM " + DBLocal("CADCOR", empresa);
  if (!codes.empty()) sql += "\nWHERE COR IN (" + codes + ")";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceCor::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{
      "CADCOR", "COR", 6, {{"DESCRICAO", "descricao inválida."}}, "CADASTRO DE CORES",
      [](const std::string& code, const db::DataSet& row) {
        return "INCLUSAO DA COR " + code + " - " + FieldText(row, "DESCRICAO");
      },
      "Cor cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
