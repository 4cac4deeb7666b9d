#include "Services/Marca.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMarca::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT *\nFROM " + DBLocal("MARCA", empresa) + "\nWHERE 1=1" + p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceMarca::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{.logicalTable = "MARCA",
                               .codeColumn = "CODIGO",
                               .codeSize = 3,
                               .required = {{"DESCRICAO", "descricao inválida."}},
                               .logScreen = "CADASTRO DE MARCA",
                               .logText =
                                   [](const std::string& code, const db::DataSet& row) {
                                     return "INCLUSAO DA MARCA " + code + " DESCRICAO " + FieldText(row, "DESCRICAO");
                                   },
                               .answer = "Marca cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
