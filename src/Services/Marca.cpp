#include "Services/Marca.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMarca::Get(const std::string& codigo, const std::string& empresa) {
  const std::string sql = "SELECT *\nFROM " + DBLocal("MARCA", empresa) + "\nWHERE 1=1" + AndEquals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceMarca::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{"MARCA",
                               "CODIGO",
                               3,
                               {{"DESCRICAO", "descricao inválida."}},
                               "CADASTRO DE MARCA",
                               [](const std::string& code, const db::DataSet& row) {
                                 return "INCLUSAO DA MARCA " + code + " DESCRICAO " + FieldText(row, "DESCRICAO");
                               },
                               "Marca cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
