/*
 * Serves the dashboard widgets. GetWidgetLista lists the widgets a user may consult.
 * GetExecutarWidget works in steps: it reads the widget's field and chart configuration into Campo
 * rows, loads its stored SQL, wraps that SQL to select only the configured fields, binds the
 * request's parameters and runs it within SqlLimits. The rows are then shaped by kind
 * (kTipoWidget) into a chart (Grafico), one row of values (Valores) or grouped lists (Lista). Each
 * shaper matches result columns to Campo rows. Configuration errors go through Fail, which logs
 * and throws.
 */
#include "Services/Widget.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Converter/DataSetToJson.h"
#include "Providers/Fields.h"
#include "Services/SFARules.h"
#include "Services/ServiceHelpers.h"
#include "Services/SqlLimits.h"
#include "Services/WidgetRules.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

using providers::FieldText;

// The kind of widget, written once for both queries that need it.
const char* const kTipoWidget =
    "CASE WHEN (REL_GRAFICO.COD_REL IS NOT NULL AND REL_GRAFICO.COD_REL <> '') THEN 'G' ELSE\n"
    "  CASE WHEN (RELATORIO.RESUMIDO = 'S') THEN 'V' ELSE\n"
    "    CASE WHEN (RELATORIO.RESUMIDO = 'N') THEN 'L'\n"
    "    END\n"
    "  END\n"
    "END";

// One configuration row of a widget: a field of REL_PARAM with the chart settings.
struct Campo {
  // The query upper-cases this value, which is why PorCampo's exact mode compares it with the
  // upper-cased column name.
  std::string campo;       // upper case
  std::string descricao;   // the chart's caption for charts, else the field's label
  // valorX names the column a chart series is read from, valorY the column giving the legends, and
  // nivel places a list field in the header or the details.
  std::string tipoGrafico, valorX, valorY, cor, tipoCampo, nivel;
};

// The message is written to the text log before the throw, so each configuration failure is
// recorded wherever the exception ends up.
[[noreturn]] void Fail(const std::string& message) {
  utils::GravarLogTxt(message);
  throw std::runtime_error(message);
}

// "V" and "L" values: numeric fields (TIPO "1") as 1.234,50 ("0" for null),
// others as their text.
std::string ValorCampo(const Campo& c, const db::Value& v) {
  if (utils::Trim(c.tipoCampo) != "1") return sfa::ValueText(v);
  // A null numeric value shows as "0" rather than an empty text.
  return db::IsNull(v) ? std::string("0") : sfa::FormatMoney(providers::AsNumber(v));
}

// Exact mode upper-cases the column, so a result column "total" matches field "TOTAL"; Valores
// uses exact mode and Lista uses ignore-case mode.
const Campo* PorCampo(const std::vector<Campo>& campos, std::string_view column, bool ignoreCase) {
  for (const Campo& c : campos)
    if (ignoreCase ? utils::EqualsNoCase(c.campo, column) : c.campo == utils::UpperCase(column)) return &c;
  return nullptr;
}

boost::json::array Valores(const std::vector<Campo>& campos, const db::DataSet& rows) {
  boost::json::array out;
  // Only the first result row is read; an empty result gives [].
  if (rows.empty()) return out;
  const auto& fields = rows.fields();
  // Entries follow the result's column order, and columns without a configured field are skipped.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (const Campo* c = PorCampo(campos, fields[i].name, false))
      out.push_back(boost::json::object{{"descricao", c->descricao}, {"valor", ValorCampo(*c, rows.rows()[0][i])}});
  return out;
}

boost::json::array Grafico(const std::vector<Campo>& campos, const db::DataSet& rows, bool percentual) {
  const auto& fields = rows.fields();
  std::string labelColumn;
  // The first field with a non-blank valorY names the label column. Each row then gives one
  // legend, which is blank when there is no label column.
  for (const Campo& c : campos)
    if (!utils::Trim(c.valorY).empty()) {
      labelColumn = utils::Trim(c.valorY);
      break;
    }
  const int label = labelColumn.empty() ? -1 : rows.fieldIndex(labelColumn);

  boost::json::array legendas;
  for (const auto& row : rows.rows())
    legendas.push_back(boost::json::value(label >= 0 ? utils::Trim(sfa::ValueText(row[label])) : std::string()));

  boost::json::array series;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The label column never becomes a series, even when a field's valorX also names it.
    if (static_cast<int>(i) == label) continue;
    const Campo* c = nullptr;
    for (const Campo& candidate : campos)
      if (utils::EqualsNoCase(utils::Trim(candidate.valorX), fields[i].name)) {
        c = &candidate;
        break;
      }
    if (!c) continue;
    // The total is summed before the values because Percentual needs it for each one. For example,
    // values 1 and 3 give a total of 4, and with percentual the values become 25 and 75.
    double total = 0;
    for (const auto& row : rows.rows()) total += providers::AsNumber(row[i]);
    boost::json::array valores;
    for (const auto& row : rows.rows()) {
      const double v = providers::AsNumber(row[i]);
      valores.push_back(boost::json::value(utils::FloatToStr(percentual ? widget::Percentual(v, total) : v)));
    }
    boost::json::array cores;
    // Scheme 5 gives one colour per row; other schemes give a single colour or none.
    for (std::string& colour : widget::CoresDoGrafico(c->cor, rows.rowCount())) cores.push_back(boost::json::value(colour));
    const std::string descricao = utils::Trim(c->descricao);
    series.push_back(boost::json::object{{"descricao", descricao.empty() ? fields[i].name : descricao},
                                         {"cor", std::move(cores)},
                                         {"valores", std::move(valores)}});
  }
  // The chart type is read from the first configuration row only.
  const std::string tipo = campos.empty() ? std::string() : utils::Trim(campos.front().tipoGrafico);
  // The chart is wrapped in a one-element array, so every kind answers with an array.
  return {boost::json::object{
      {"tipo", tipo}, {"percentual", percentual}, {"legendas", std::move(legendas)}, {"series", std::move(series)}}};
}

boost::json::array Lista(const std::vector<Campo>& campos, const db::DataSet& rows) {
  boost::json::array out;
  if (rows.empty() || rows.fields().empty()) return out;
  const auto& fields = rows.fields();
  boost::json::array cabecalho, detalhes;
  // Rows group by consecutive equal text in the first column, so equal values that are not
  // adjacent form separate groups. Each group becomes one {cabecalho, detalhes} object.
  for (std::size_t r = 0; r < rows.rowCount(); ++r) {
    const auto& row = rows.rows()[r];
    // The header is rebuilt on every row, so a group's header is that of its last row, while
    // detalhes keeps one array per row.
    cabecalho = {};
    boost::json::array detalhe;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Campo* c = PorCampo(campos, fields[i].name, true);
      if (!c) continue;
      boost::json::object item{{"descricao", c->descricao.empty() ? fields[i].name : c->descricao},
                               {"valor", ValorCampo(*c, row[i])}};
      const std::string nivel = utils::UpperCase(utils::Trim(c->nivel));
      // Level "D" goes to the details, while blank, "C" and "N" go to the header; any other level
      // drops the field.
      if (nivel == "D")
        detalhe.push_back(std::move(item));
      else if (nivel.empty() || nivel == "C" || nivel == "N")
        cabecalho.push_back(std::move(item));
    }
    if (!detalhe.empty()) detalhes.push_back(std::move(detalhe));
    // For example, first-column values A, A, B end groups after the second row and after the
    // third, giving [A, A] and [B].
    const bool groupEnds =
        r + 1 == rows.rowCount() || sfa::ValueText(rows.rows()[r + 1][0]) != sfa::ValueText(row[0]);
    if (groupEnds) {
      out.push_back(boost::json::object{{"cabecalho", std::move(cabecalho)}, {"detalhes", std::move(detalhes)}});
      detalhes = {};
    }
  }
  return out;
}

}  // namespace

boost::json::array TServiceWidget::GetWidgetLista(const std::string& usuario) {
  SqlParams p;
  const std::string sql = std::string("SELECT DISTINCT RELATORIO.CODIGO, RELATORIO.NOME, RELATORIO.DESCRICAO,\n") +
                          kTipoWidget +
                          " AS TIPO\n"
                          "FROM RELATORIO RELATORIO\n"
                          "LEFT JOIN ACESSO_MENU ACESSO_MENU ON (RELATORIO.CODIGO = ACESSO_MENU.RELATORIO)\n"
                          "LEFT JOIN ACESSO ACESSO ON (ACESSO_MENU.NIVEL = ACESSO.LOCAL)\n"
                          "LEFT JOIN ACESSO_USUARIOS ACESSO_USUARIOS ON (ACESSO.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
                          "LEFT JOIN REL_GRAFICO REL_GRAFICO ON (RELATORIO.CODIGO = REL_GRAFICO.COD_REL)\n"
                          "WHERE RELATORIO.TIPO_REL = 'M'\n"
                          "AND UPPER(ACESSO_USUARIOS.NOME) = UPPER(" +
                          p(usuario) +
                          ")\n"
                          "AND UPPER(ACESSO.CONSULTA) = UPPER('SIM')";
  // The user name is passed as a bound parameter and compared upper-cased on both sides, so case
  // never excludes a widget.
  db::DataSet rows = Open(PrepareSQL(sql), p);
  auto out = converter::TDataSetConverter(&rows).RowsToJSON(converter::ncLowerCase);
  // A failed conversion also yields [].
  return out ? std::move(*out) : boost::json::array();
}

boost::json::array TServiceWidget::GetExecutarWidget(const std::string& usuario, const std::string& data,
                                                     const std::string& codrep, const std::string& codigo) {
  // 1. The fields and chart settings.
  SqlParams pc;
  const std::string camposSql =
      "SELECT UPPER(REL_PARAM.CAMPO) AS CAMPO,\n"
      "CASE WHEN (REL_GRAFICO.COD_REL IS NOT NULL AND REL_GRAFICO.COD_REL <> '') THEN REL_GRAFICO.DESC_VIEW "
      "ELSE REL_PARAM.LABEL END AS DESCRICAO,\n" +
      std::string(kTipoWidget) +
      " AS TIPO,\n"
      "REL_GRAFICO.TIPO AS TIPO_GRAFICO,\n"
      "REL_GRAFICO.CP_VALORX AS VALORX, REL_GRAFICO.CP_VALORY AS VALORY, REL_GRAFICO.COR_VIEW AS COR,\n"
      "REL_PARAM.TIPO AS TIPO_CAMPO, REL_PARAM.NIVEL_CAMPO\n"
      "FROM RELATORIO RELATORIO\n"
      "LEFT JOIN REL_PARAM REL_PARAM ON (RELATORIO.CODIGO = REL_PARAM.COD_REL)\n"
      "LEFT JOIN REL_GRAFICO REL_GRAFICO ON (RELATORIO.CODIGO = REL_GRAFICO.COD_REL)\n"
      "WHERE RELATORIO.CODIGO = " +
      pc(codigo) + "\nORDER BY REL_PARAM.COD_CAMPO";
  db::DataSet config = Open(PrepareSQL(camposSql), pc);
  // The joins are LEFT, so this fails only when no RELATORIO row has the code; a report without
  // fields still returns one row.
  if (config.empty()) Fail("Campos não configurados para o widget.");
  // The widget's kind is taken from the first configuration row.
  const std::string tipo = utils::Trim(FieldText(config, "TIPO"));
  std::vector<Campo> campos;
  for (config.first(); !config.eof(); config.next())
    campos.push_back({FieldText(config, "CAMPO"), FieldText(config, "DESCRICAO"), FieldText(config, "TIPO_GRAFICO"),
                      FieldText(config, "VALORX"), FieldText(config, "VALORY"), FieldText(config, "COR"),
                      FieldText(config, "TIPO_CAMPO"), FieldText(config, "NIVEL_CAMPO")});

  // 2. The widget's own SQL.
  SqlParams pr;
  db::DataSet report =
      Open(PrepareSQL("SELECT CODIGOSQL, PERCENTO_WID\nFROM RELATORIO\nWHERE CODIGO = " + pr(codigo)), pr);
  if (report.empty() || utils::Trim(FieldText(report, "CODIGOSQL")).empty())
    Fail("Consulta não configurada para o widget.");
  // Double quotes in the stored SQL become single quotes before it is run.
  std::string sql = utils::ReplaceAll(FieldText(report, "CODIGOSQL"), "\"", "'");
  const bool percentual = utils::Trim(FieldText(report, "PERCENTO_WID")) == "S";

  // 3. Only the configured fields, in their order.
  SqlParams pf;
  db::DataSet fields =
      Open(PrepareSQL("SELECT CAMPO\nFROM REL_PARAM\nWHERE COD_REL = " + pf(codigo) + "\nORDER BY COD_CAMPO"), pf);
  // Without configured fields, the stored SQL runs unwrapped and returns all its columns. With
  // fields VALOR and MES it becomes "SELECT VALOR, MES FROM (<sql>) AS TAB".
  if (!fields.empty()) {
    std::string columns;
    for (fields.first(); !fields.eof(); fields.next())
      columns += (columns.empty() ? "" : ", ") + FieldText(fields, "CAMPO");
    sql = "SELECT " + columns + " FROM (" + sql + ") AS TAB";
  }

  // 4. The request's values for the parameters the text has; a blank one is null.
  db::Query query(PrepareSQL(sql));
  std::vector<std::string> bound;
  // A parameter name can appear more than once in the text, so bound holds lower-cased names to
  // bind each one only once. Names other than data, usuario and codrep are left unbound.
  for (const std::string& name : sfa::StatementParameters(query.sql)) {
    const std::string key = utils::LowerCase(name);
    if (std::find(bound.begin(), bound.end(), key) != bound.end()) continue;
    bound.push_back(key);
    if (key == "data")
      query.bind(name, Blank(data) ? db::Value() : widget::ParametroData(data));
    else if (key == "usuario")
      query.bind(name, Blank(usuario) ? db::Value() : db::Value(usuario));
    else if (key == "codrep")
      query.bind(name, Blank(codrep) ? db::Value() : db::Value(codrep));
  }
  const db::DataSet rows = OpenWithinLimits(Connection(), std::move(query), SqlLimits::FromIni());

  // 5. The answer by kind.
  if (tipo == "G") return Grafico(campos, rows, percentual);
  if (tipo == "V") return Valores(campos, rows);
  if (tipo == "L") return Lista(campos, rows);
  // An unknown kind answers [].
  return {};
}

}  // namespace navro::services
