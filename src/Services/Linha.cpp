#include "Services/Linha.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceLinha::Get(const std::string& codigo, const std::string& empresa) {
  const std::string sql = "SELECT *\nFROM " + DBLocal("TABLIN", empresa) + "\nWHERE 1=1" + AndEquals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceLinha::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{"TABLIN",
                               "CODIGO",
                               5,
                               {{"DESCRICAO", "descricao inválida."}, {"GENERO", "genero inválido."}},
                               "CADASTRO DE LINHA",
                               [](const std::string& code, const db::DataSet&) { return "INCLUSAO DA LINHA " + code; },
                               "Linha cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
