// The mobile reports: the menu of reports a user may consult and running a
// report's SQL with the app's parameter values, shaped by the report's kind.
#include <stdexcept>

#include "Providers/Fields.h"
#include "Services/SFA.h"
#include "Services/SFARules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::SqlParams;

namespace {

const char* const kPermissionJoin =
    "FROM RELATORIO REL\n"
    "LEFT JOIN ACESSO_MENU AMENU ON REL.CODIGO = AMENU.RELATORIO\n"
    "LEFT JOIN ACESSO ACRELATORIO ON AMENU.NIVEL = ACRELATORIO.LOCAL\n"
    "LEFT JOIN ACESSO_USUARIOS ACUSUARIOS ON ACRELATORIO.USUARIO = ACUSUARIOS.CODIGO\n";

const char* const kReportKind =
    "CASE WHEN RG.COD_REL IS NOT NULL AND RG.COD_REL <> '' THEN 'G'\n"
    "  WHEN REL.RESUMIDO = 'S' THEN 'V' WHEN REL.RESUMIDO = 'N' THEN 'L' ELSE '' END";

// One described column of a report.
struct Description {
  std::string campo, descricao, tipo, tipoGrafico, valorX, valorY, cor, tipoCampo, nivel;
};

const Description* Describe(const std::vector<Description>& all, const std::string& column) {
  const std::string upper = utils::UpperCase(column);
  for (const auto& d : all)
    if (d.campo == upper) return &d;
  return nullptr;
}

}  // namespace

std::string TServiceSFA::BuscarTipoRelatorio(const std::string& codigo) {
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL(std::string("SELECT DISTINCT ") + kReportKind + " AS TIPO\n" + kPermissionJoin +
                                     "LEFT JOIN REL_GRAFICO RG ON RG.COD_REL = REL.CODIGO\n"
                                     "WHERE REL.TIPO_REL = 'M' AND REL.CODIGO = " + p(codigo)),
                          p);
  return rows.empty() ? "" : utils::Trim(FieldText(rows, "TIPO"));
}

std::string TServiceSFA::BuscarCodRepRelatorio(const std::string& codigo, const std::string& usuario) {
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL(std::string("SELECT ACUSUARIOS.CODREP\n") + kPermissionJoin +
                                     "WHERE REL.CODIGO = " + p(codigo) + " AND REL.TIPO_REL = 'M'\n"
                                     "AND UPPER(ACUSUARIOS.NOME) = UPPER(" + p(usuario) +
                                     ") AND UPPER(ACRELATORIO.CONSULTA) = 'SIM'"),
                          p);
  return rows.empty() ? "" : FieldText(rows, "CODREP");
}

boost::json::array TServiceSFA::GetMontaTela(const std::string& sUsuario) {
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL(std::string("SELECT REL.*\n") + kPermissionJoin +
                                     "WHERE REL.TIPO_REL = 'M' AND UPPER(ACUSUARIOS.NOME) = UPPER(" + p(sUsuario) +
                                     ")\nAND UPPER(ACRELATORIO.CONSULTA) = 'SIM'\nORDER BY REL.CODIGO"),
                          p);
  boost::json::array relatorios;
  int pagina = 0;
  for (rows.first(); !rows.eof(); rows.next()) {
    boost::json::object report;
    std::string codigo;
    const auto& fields = rows.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string upper = utils::UpperCase(fields[i].name);
      const db::Value& v = rows.value(i);
      if (upper == "CODIGO") codigo = sfa::ValueText(v);
      if (upper == "TIPO") {
        report["tipo"] = BuscarTipoRelatorio(codigo);
        continue;
      }
      const std::string key = upper == "CODIGOSQL" ? "sql" : upper == "DESCRICAO" ? "menu" : utils::LowerCase(fields[i].name);
      report[key] = sfa::ValueJson(fields[i].kind, v);
    }
    report["codrep"] = BuscarCodRepRelatorio(codigo, sUsuario);
    report["pagina"] = std::to_string(++pagina);
    relatorios.push_back(std::move(report));
  }
  return {boost::json::object{{"Relatorios", std::move(relatorios)}}};
}

boost::json::array TServiceSFA::PostUpdateCarregaDados(const std::string& sCodigo, const std::string&,
                                                       const std::vector<std::pair<std::string, std::string>>& arrParams,
                                                       const std::string& sBody) {
  std::string sql = sfa::TrataSqlJson(sBody);

  SqlParams pd;
  db::DataSet desc = Open(PrepareSQL(std::string("SELECT REL_PARAM.CAMPO, REL_PARAM.LABEL, REL_PARAM.TIPO AS TIPO_CAMPO,\n"
                                                 "REL_PARAM.NIVEL_CAMPO, REL_GRAFICOS.DESC_VIEW, REL_GRAFICOS.TIPO AS TIPO_GRAFICO,\n"
                                                 "REL_GRAFICOS.CP_VALORX, REL_GRAFICOS.CP_VALORY, REL_GRAFICOS.COR_VIEW,\n"
                                                 "REL_GRAFICOS.COD_REL AS GRAFICO\n"
                                                 "FROM RELATORIO REL\n"
                                                 "LEFT JOIN REL_PARAM ON REL.CODIGO = REL_PARAM.COD_REL\n"
                                                 "LEFT JOIN REL_GRAFICO REL_GRAFICOS ON REL.CODIGO = REL_GRAFICOS.COD_REL\n"
                                                 "WHERE REL.CODIGO = ") + pd(sCodigo)),
                          pd);
  std::vector<Description> descriptions;
  std::string kind;
  if (!desc.empty()) kind = BuscarTipoRelatorio(sCodigo);
  for (desc.first(); !desc.eof(); desc.next()) {
    Description d;
    d.campo = utils::UpperCase(utils::Trim(FieldText(desc, "CAMPO")));
    d.descricao = kind == "G" ? FieldText(desc, "DESC_VIEW") : FieldText(desc, "LABEL");
    d.tipo = kind;
    d.tipoGrafico = FieldText(desc, "TIPO_GRAFICO");
    d.valorX = FieldText(desc, "CP_VALORX");
    d.valorY = FieldText(desc, "CP_VALORY");
    d.cor = FieldText(desc, "COR_VIEW");
    d.tipoCampo = FieldText(desc, "TIPO_CAMPO");
    d.nivel = utils::Trim(FieldText(desc, "NIVEL_CAMPO"));
    descriptions.push_back(std::move(d));
  }

  // Only a report of kind "V" or "L" is narrowed to its described columns.
  if (!descriptions.empty() && !kind.empty() && kind != "G") {
    std::string columns;
    for (const auto& d : descriptions)
      if (!d.campo.empty()) columns += (columns.empty() ? "" : ",") + d.campo;
    if (!columns.empty()) sql = "SELECT " + columns + " FROM ( " + sql + " ) AS TAB";
  }

  // The report's ":name" parameters take the values of the query pairs of the same name.
  db::Query query;
  db::DataSet rows;
  try {
    query.sql = PrepareSQL(sql);
    const utils::Date today = utils::Today();
    for (const std::string& name : sfa::StatementParameters(query.sql)) {
      std::string value;
      for (const auto& [key, v] : arrParams)
        if (utils::EqualsNoCase(key, name)) { value = v; break; }
      if (sfa::LooksLikeDate(value))
        query.bind(name, sfa::ConverterData(value, today));
      else
        query.bind(name, value);
    }
    rows = Connection().open(query);
  } catch (const std::exception&) {
    throw std::runtime_error("Campos não configurados no relatório. Impossível continuar.");
  }
  if (rows.empty()) return {};

  const auto& fields = rows.fields();
  std::vector<const Description*> colDesc;
  for (const auto& f : fields) colDesc.push_back(Describe(descriptions, f.name));
  const auto label = [&](std::size_t i) {
    const Description* d = colDesc[i];
    return d && !utils::Trim(d->descricao).empty() ? d->descricao : utils::LowerCase(fields[i].name);
  };
  const auto value = [&](std::size_t i) {
    const Description* d = colDesc[i];
    const db::Value& v = rows.value(i);
    if (d && !d->tipoCampo.empty() && d->tipoCampo[0] == '1')
      return db::IsNull(v) ? std::string("0") : sfa::FormatMoney(providers::AsNumber(v));
    return sfa::ValueText(v);
  };

  if (descriptions.empty()) {
    boost::json::array out;
    for (rows.first(); !rows.eof(); rows.next()) {
      boost::json::object o;
      for (std::size_t i = 0; i < fields.size(); ++i) o[utils::LowerCase(fields[i].name)] = sfa::ValueText(rows.value(i));
      out.push_back(std::move(o));
    }
    return out;
  }

  if (kind == "V") {
    boost::json::array out;
    for (rows.first(); !rows.eof(); rows.next())
      for (std::size_t i = 0; i < fields.size(); ++i) {
        boost::json::object o{{"descricao", label(i)}, {"valor", value(i)}};
        if (colDesc[i] && !colDesc[i]->cor.empty()) o["cor"] = colDesc[i]->cor;
        out.push_back(std::move(o));
      }
    return out;
  }

  if (kind == "G") {
    const Description& first = descriptions.front();
    boost::json::array dados, infoCampos;
    std::string previous;
    bool any = false;
    for (rows.first(); !rows.eof(); rows.next()) {
      const std::string key = utils::UpperCase(sfa::ValueText(rows.value(0)));
      if (any && key == previous) continue;
      any = true;
      previous = key;
      boost::json::object o;
      for (std::size_t i = 0; i < fields.size(); ++i) o[utils::LowerCase(fields[i].name)] = sfa::ValueText(rows.value(i));
      dados.push_back(std::move(o));
    }
    for (const auto& f : fields) {
      const std::string upper = utils::UpperCase(f.name);
      boost::json::object o{{"campo", utils::LowerCase(f.name)}, {"descricao", first.descricao}, {"cor", first.cor}};
      if (upper == utils::UpperCase(utils::Trim(first.valorX)))
        o["eixo"] = "X";
      else if (upper == utils::UpperCase(utils::Trim(first.valorY)))
        o["eixo"] = "Y";
      infoCampos.push_back(std::move(o));
    }
    double tipoGrafico = 0;
    utils::TryStrToFloat(first.tipoGrafico, tipoGrafico);
    return {boost::json::object{{"grafico", first.descricao},
                                {"tipo_grafico", static_cast<std::int64_t>(tipoGrafico)},
                                {"dados", std::move(dados)},
                                {"infoCampos", std::move(infoCampos)}}};
  }

  // "L", and any other kind with descriptions: groups keyed by the first column.
  boost::json::array lista;
  std::string groupKey;
  bool open = false;
  for (rows.first(); !rows.eof(); rows.next()) {
    const std::string key = utils::UpperCase(sfa::ValueText(rows.value(0)));
    const Description* firstDesc = colDesc[0];
    const bool ownGroup = !firstDesc || firstDesc->nivel.empty() || firstDesc->nivel == "N";
    const bool newGroup = ownGroup || !open || key != groupKey;
    if (newGroup) {
      boost::json::object group{{"CABECALHO", boost::json::array{boost::json::object{}}}};
      if (!ownGroup) group["DETALHES"] = boost::json::array{};
      lista.push_back(std::move(group));
      groupKey = key;
      open = !ownGroup;
    }
    boost::json::object& group = lista.back().as_object();
    boost::json::object& header = group["CABECALHO"].as_array()[0].as_object();
    boost::json::object detail;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Description* d = colDesc[i];
      const std::string nivel = d ? d->nivel : "";
      if (nivel == "C" && newGroup) header[label(i)] = value(i);
      if (nivel == "D") detail[label(i)] = value(i);
    }
    if (auto* detalhes = group.if_contains("DETALHES"))
      detalhes->as_array().push_back(std::move(detail));
  }
  return {boost::json::object{{"LISTA", std::move(lista)}}};
}

}  // namespace navro::services
