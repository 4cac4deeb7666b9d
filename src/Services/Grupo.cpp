#include "Services/Grupo.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {
namespace {

bool IsMaterial(const std::string& tipo) { return tipo == "M"; }

}  // namespace

boost::json::array TServiceGrupo::Get(const std::string& codigo, const std::string& tipo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = IsMaterial(tipo) ? "SELECT CODIGO, DESCRICAO\nFROM " + DBLocal("GRUPO_MA", empresa)
                                           : "SELECT *\nFROM " + DBLocal("GRUPO_PA", empresa);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nWHERE 1=1" + p.Equals("CODIGO", codigo)), p));
}

boost::json::array TServiceGrupo::Post(const std::string& body, const std::string& tipo, const std::string& empresa) {
  static const NewRowRule material{
      .logicalTable = "GRUPO_MA",
      .codeColumn = "CODIGO",
      .codeSize = 3,
      .required = {{"DESCRICAO", "descricao inválida."}},
      .logScreen = "CADASTRO DE GRUPO MATERIAL",
      .logText = [](const std::string& code, const db::DataSet&) { return "INCLUSAO DO GRUPO MATERIAL " + code; },
      .answer = "Grupo cadastrado com sucesso"};
  static const NewRowRule product{.logicalTable = "GRUPO_PA",
                                  .codeColumn = "CODIGO",
                                  .codeSize = 3,
                                  .required = {{"DESCRICAO", "descricao inválida."},
                                               {"PRIORIDADE", "prioridade inválida."},
                                               {"LOTE", "lote inválido."},
                                               {"PRECO", "preco inválido."}},
                                  .logScreen = "GRUPOS DE PRODUTOS",
                                  .logText =
                                      [](const std::string& code, const db::DataSet& row) {
                                        return "INCLUSAO DO GRUPO: " + code + " - " + FieldText(row, "DESCRICAO");
                                      },
                                  .answer = "Grupo cadastrado com sucesso"};
  return CreateWithNextCode(*this, IsMaterial(tipo) ? material : product, body, empresa);
}

}  // namespace navro::services
