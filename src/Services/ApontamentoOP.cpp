/*
 * Lists and records machine time postings of production orders in a company's OF_TEMPO table. Post
 * validates the whole body before writing: first date members against the table's columns, then
 * required fields row by row. Only then does it insert every row in one transaction.
 */
#include "Services/ApontamentoOP.h"

#include <stdexcept>

#include "Services/BodyDates.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

namespace bj = boost::json;

bj::array TServiceApontamentoOP::Get(const std::string& sNumero, const std::string& sEmpresa) {
  SqlParams p;
  std::string sql =
      "SELECT NUMERO, CODIGO, DATA, CODFUN, HR_INICIO, HR_FIM, HR_TOTAL, MAQUINA, MOTIVO, TURNO, SETOR,\n"
      "DESCRICAO, QTDE, QTDE_DEF\nFROM " + DBLocal("OF_TEMPO", sEmpresa);
  if (!Blank(sNumero)) sql += "\nWHERE NUMERO = " + p(sNumero);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY NUMERO, DATA, HR_INICIO"), p));
}

bj::array TServiceApontamentoOP::Post(const std::string& sBody, const std::string& sEmpresa) {
  const std::string table = DBLocal("OF_TEMPO", sEmpresa);
  const bj::array body = ParseBodyArray(sBody);
  for (const bj::value& v : body)
    if (v.is_object()) CheckDateMembers(v.as_object(), TableColumns(table));
  db::DataSet rows = LoadBody(*this, table, body);

  static const std::pair<const char*, const char*> kRequired[] = {
      {"NUMERO", "numero inválido."},       {"CODIGO", "codigo inválido."}, {"DATA", "data inválido."},
      {"CODFUN", "codfun inválido."},       {"HR_INICIO", "hr_inicio inválido."},
      {"HR_FIM", "hr_fim inválido."},       {"MAQUINA", "maquina inválido."}, {"MOTIVO", "motivo inválido."},
      {"TURNO", "turno inválido."},         {"QTDE", "qtde inválido."},     {"QTDE_DEF", "qtde_def inválido."}};
  // An empty body, or one that loads no rows, fails with the number message.
  if (rows.empty()) throw std::runtime_error("numero inválido.");
  // Null or blank text both fail, with the message of the first missing column in kRequired's
  // order.
  for (rows.first(); !rows.eof(); rows.next())
    for (const auto& [column, message] : kRequired)
      if (FieldIsNull(rows, column) || Blank(FieldText(rows, column))) throw std::runtime_error(message);

  // Every check throws before this point, so a rejected body writes nothing.
  Connection().startTransaction();
  for (rows.first(); !rows.eof(); rows.next()) InsertRow(table, rows);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Apontamento cadastrado com sucesso."}}};
}

}  // namespace navro::services
