#include "Services/Operacao.h"

#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;

boost::json::array TServiceOperacao::GetLista(const std::string& empresa) {
  const std::string sql = "SELECT CODIGO, MAQUINA, OBSERVACAO, DESCRICAO, TIPO\nFROM " + DBLocal("OPERACAO", empresa);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceOperacao::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT OPERACAO.CODIGO, OPERACAO.DESCRICAO\nFROM " + DBLocal("OPERACAO", empresa) +
                          " OPERACAO\nWHERE 1=1" + p.Equals("OPERACAO.CODIGO", codigo);
  return RowsOrNotFound(Open(PrepareSQL(sql), p));
}

boost::json::array TServiceOperacao::Post(const std::string& body, const std::string& empresa) {
  const std::string table = DBLocal("OPERACAO", empresa);
  db::DataSet row = LoadBody(*this, table, ParseBodyArray(body));
  row.first();

  const std::string given = FieldText(row, "CODIGO");
  SqlParams lookup;
  const bool replaces =
      !Blank(given) &&
      !Open(PrepareSQL("SELECT CODIGO FROM " + table + " WHERE CODIGO = " + lookup(given)), lookup).empty();
  const std::string code = replaces ? given : ProximoERP(empresa, "OPERACAO", "CODIGO", 4);
  SetFieldValue(row, "CODIGO", code);
  SetFieldValue(row, "EFICIENCIA", 100.0);
  SetFieldValue(row, "TIPO", std::string("Normal"));
  SetFieldValue(row, "DT_ALTERA", utils::Today());

  // The old row goes only together with the new one.
  Connection().startTransaction();
  if (replaces) {
    SqlParams old;
    Execute(PrepareSQL("DELETE FROM " + table + " WHERE CODIGO = " + old(code)), old);
  }
  InsertRow(table, row);
  GerarLogERP("CADASTRO DE OPERACAO", (replaces ? "ALTERACAO OPERACAO " : "INCLUSAO OPERACAO ") + code,
              replaces ? TOperacaoLog::oplAlteracao : TOperacaoLog::oplInclusao, code, "API", empresa);
  Connection().commitRetaining();
  return CreatedAnswer("Operação cadastrada com sucesso", code);
}

}  // namespace navro::services
