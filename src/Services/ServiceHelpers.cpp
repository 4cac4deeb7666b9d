/*
 * Holds the helpers that the resource services share: checking and parsing request bodies, turning
 * datasets into answers, and loading a body into a dataset shaped like a table. CreateWithNextCode
 * chains these steps. It parses the body, loads it into the table's columns and checks the
 * required columns. Then it takes the next code from ProximoERP, inserts the row and writes the
 * audit entry inside one transaction.
 */
#include "Services/ServiceHelpers.h"

#include <stdexcept>

#include <boost/json/parse.hpp>

#include "Converter/Converter.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array RowsOrNotFound(const db::DataSet& rows) {
  // The emptiness check comes first, which allows the converter's result to be dereferenced below
  // without a null check.
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return *converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase);
}

bool Blank(std::string_view text) { return utils::Trim(text).empty(); }

boost::json::array ParseBodyArray(std::string_view body) {
  boost::system::error_code ec;
  boost::json::value parsed = boost::json::parse(body, ec);
  // The parser's own error detail is dropped; the client sees only this fixed message.
  if (ec) throw std::runtime_error("JSON inválido no corpo da requisição.");
  if (!parsed.is_array()) throw std::runtime_error("O corpo da requisição deve ser um array JSON.");
  // The array is moved out of the parsed value instead of being copied.
  return std::move(parsed.as_array());
}

db::DataSet LoadBody(providers::TProviderConnection& conn, const std::string& table, const boost::json::array& body) {
  db::DataSet rows(conn.TableColumns(table));
  converter::TConverter::ForJSON(body).FillDataSet(rows);
  if (rows.empty()) throw std::runtime_error("Nenhum registro informado.");
  return rows;
}

boost::json::array CreatedAnswer(std::string_view resultado, std::string_view codigo) {
  return boost::json::array{boost::json::object{{"resultado", resultado}, {"codigo", codigo}}};
}

boost::json::array CreateWithNextCode(providers::TProviderConnection& conn, const NewRowRule& rule,
                                      std::string_view body, const std::string& empresa) {
  const std::string table = conn.DBLocal(rule.logicalTable, empresa);
  db::DataSet row = LoadBody(conn, table, ParseBodyArray(body));
  // The fields are read from the dataset's current row, so with several body elements only that
  // row is checked and given the code.
  for (const auto& [column, message] : rule.required)
    if (Blank(FieldText(row, column))) throw std::runtime_error(message);

  const std::string code = conn.ProximoERP(empresa, rule.logicalTable, rule.codeColumn, rule.codeSize);
  const int codeIndex = row.fieldIndex(rule.codeColumn);
  // A negative index means the table has no such code column. The code has already been taken by
  // then.
  if (codeIndex < 0) throw std::runtime_error("Campo " + rule.codeColumn + " não encontrado em " + table + ".");
  row.value(static_cast<std::size_t>(codeIndex)) = code;

  // The row and its audit entry are committed together.
  conn.Connection().startTransaction();
  conn.InsertRow(table, row);
  conn.GerarLogERP(rule.logScreen, rule.logText(code, row), providers::TOperacaoLog::oplInclusao, code, "API", empresa);
  // Commits the insert and the log entry while keeping the connection's transaction context open.
  conn.Connection().commitRetaining();
  return CreatedAnswer(rule.answer, code);
}

}  // namespace navro::services
