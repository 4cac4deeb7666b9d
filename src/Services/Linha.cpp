/*
 * Reads and creates a company's product lines in TABLIN. Get runs a paged query with an optional
 * CODIGO filter. Post hands the body to the shared next-code creation together with TABLIN's rule:
 * five-character codes, required DESCRICAO and GENERO, and an audit text.
 */
#include "Services/Linha.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceLinha::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  // "WHERE 1=1" gives the condition that p.Equals may append a clause to follow.
  const std::string sql = "SELECT *\nFROM " + DBLocal("TABLIN", empresa) + "\nWHERE 1=1" + p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceLinha::Post(const std::string& body, const std::string& empresa) {
  static const NewRowRule rule{
      .logicalTable = "TABLIN",
      .codeColumn = "CODIGO",
      .codeSize = 5,
      .required = {{"DESCRICAO", "descricao inválida."}, {"GENERO", "genero inválido."}},
      .logScreen = "CADASTRO DE LINHA",
      .logText = [](const std::string& code, const db::DataSet&) { return "INCLUSAO DA LINHA " + code; },
      .answer = "Linha cadastrada com sucesso"};
  return CreateWithNextCode(*this, rule, body, empresa);
}

}  // namespace navro::services
