// Login, names, server date, company header, the available configuration
// and the acknowledgements the app sends after a load.
#include "Services/SFA.h"

#include <stdexcept>

#include <boost/json/parse.hpp>

#include "Platform/Json/Writer.h"
#include "Providers/Fields.h"
#include "Services/Autenticacao.h"
#include "Services/SFARules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Files.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::SqlParams;

namespace {

boost::json::array Resultado(boost::json::value value) { return {boost::json::object{{"resultado", std::move(value)}}}; }

// The one-row system table of a database kind ("" where none is needed).
std::string OneRowTable(db::Dialect dialect) {
  switch (dialect) {
    case db::Dialect::FB: return " FROM RDB$DATABASE";
    case db::Dialect::Ora: return " FROM DUAL";
    case db::Dialect::PG: break;
  }
  return "";
}

// The configuration code as an integer, 0 when it is not a number.
std::int64_t ConfigNumber(const std::string& sConfig) {
  std::int64_t n = 0;
  return utils::TryStrToInt64(utils::Trim(sConfig), n) ? n : 0;
}

}  // namespace

std::pair<db::Value, db::Value> TServiceSFA::ConfigDateTime() {
  db::DataSet rows =
      FDConfig.Open(FDConfig.PrepareSQL("SELECT CURRENT_DATE AS DATA, CURRENT_TIME AS HORA" + OneRowTable(FDConfig.Driver())));
  if (!rows.empty()) return {rows.value(0), rows.value(1)};
  const utils::DateTime now = utils::Now();
  return {now.date, now.time};
}

boost::json::array TServiceSFA::GetUpdateLogin(const std::string& sUsuario, const std::string& sSenha,
                                               const std::string& sCodrep) {
  try {
    SqlParams p;
    db::DataSet rows = FDConfig.Open(
        FDConfig.PrepareSQL("SELECT CODREP, DSSENHA, IDATIVO, NMREPRESENTANTE\nFROM REPRESEN\nWHERE UPPER(TRIM(NMUSUARIO)) = " +
                            p(utils::UpperCase(sUsuario))),
        p);
    const bool found = !rows.empty();
    const int result = sfa::LoginResult(found, found ? FieldText(rows, "DSSENHA") : "", sSenha,
                                        found ? FieldText(rows, "CODREP") : "", sCodrep,
                                        found ? FieldText(rows, "IDATIVO") : "");
    if (result == 0) utils::GravarLogTxt("Usuário Logado com Sucesso: " + utils::Trim(sUsuario));
    return Resultado(result);
  } catch (const std::exception& e) {
    utils::GravarLogTxt("Erro UpdateLogin: " + std::string(e.what()));
    return Resultado(4);
  }
}

boost::json::array TServiceSFA::GetUpdateValidaUsuario(const std::string& sUsuario, const std::string& sSenha) {
  if (Blank(sUsuario)) return Resultado(1);
  if (Blank(sSenha)) return Resultado(2);
  try {
    SqlParams p;
    db::DataSet rows = Open(PrepareSQL("SELECT NOME, SENHA, TIPO\nFROM ACESSO_USUARIOS\nWHERE UPPER(TRIM(NOME)) = " +
                                       p(utils::UpperCase(sUsuario))),
                            p);
    if (rows.empty()) return Resultado(1);
    return Resultado(TServiceAutenticacao::ConferirSenha(sSenha, sUsuario, FieldText(rows, "SENHA")) ? 0 : 2);
  } catch (const std::exception& e) {
    utils::GravarLogTxt("Erro UpdateValidaUsuario: " + std::string(e.what()));
    return Resultado(4);
  }
}

boost::json::array TServiceSFA::GetUpdateNomeRepresentante(const std::string& sCodRep) {
  SqlParams p;
  std::string sql = FDConfig.PrepareSQL("SELECT NMREPRESENTANTE\nFROM REPRESEN\nWHERE CODREP = " + p(sCodRep));
  db::DataSet rows = FDConfig.Open(sql, p);
  // Paging of one representative: page 1 holds the row, later pages none.
  const std::size_t skip = static_cast<std::size_t>(std::max(0, Pagina() - 1)) * static_cast<std::size_t>(std::max(0, Offset()));
  if (rows.empty() || skip >= rows.rowCount() || Offset() <= 0) return {boost::json::object{{"nome", nullptr}}};
  rows.moveTo(skip);
  const db::Value& nome = rows.value(0);
  if (db::IsNull(nome)) return {boost::json::object{{"nome", nullptr}}};
  return {boost::json::object{{"nome", sfa::ValueText(nome)}}};
}

boost::json::array TServiceSFA::GetAtualizaEmailFone(const std::string& sCodRep) {
  SqlParams p;
  db::DataSet rows = Open(
      PrepareSQL("SELECT EMAIL, TELEFONE AS FONE\nFROM " + DBLocal("REPRESEN", "") + "\nWHERE CODREP = " + p(sCodRep)), p);
  boost::json::array out;
  for (rows.first(); !rows.eof(); rows.next()) out.push_back(sfa::RowObject(rows));
  return out;
}

boost::json::array TServiceSFA::GetUpdateDataServidor(const std::string& sTipo) {
  db::DataSet rows = FDConfig.Open(
      FDConfig.PrepareSQL("SELECT CURRENT_DATE AS DTATUAL, CURRENT_TIME AS HRATUAL" + OneRowTable(FDConfig.Driver())));
  const bool date = sTipo == "D";
  std::string text;
  if (!rows.empty()) {
    text = sfa::ValueText(rows.value(date ? 0 : 1));
  } else {
    const utils::DateTime now = utils::Now();
    text = date ? utils::FormatDate(now.date) : utils::FormatTime(now.time);
  }
  return {boost::json::object{{"data", text}}};
}

boost::json::array TServiceSFA::GetDadosEmpresa(const std::string& sConfig) {
  SqlParams pc;
  db::DataSet config =
      FDConfig.Open(FDConfig.PrepareSQL("SELECT CONF_EMPPAT\nFROM CONFIG\nWHERE CONF_CODIGO = " + pc(utils::Trim(sConfig))), pc);
  if (config.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  SqlParams p;
  db::DataSet empresa = Open(PrepareSQL("SELECT EMP_NOME, EMP_ENDERECO, EMP_BAIRRO, EMP_CIDADE, EMP_ESTADO, EMP_EMAIL,\n"
                                        "EMP_TELEFONE, EMP_PAT, EMP_CEP, EMP_NUMERO, EMP_LOGO\nFROM EMPRESA\nWHERE EMP_PAT = " +
                                        p(FieldText(config, "CONF_EMPPAT"))),
                             p);
  boost::json::array rows = RowsOrNotFound(empresa);
  boost::json::object& row = rows[0].as_object();
  row.erase("emp_logo");
  try {
    row["emp_logo"] = utils::EncodeBase64(FieldText(empresa, "EMP_LOGO"));
  } catch (const std::exception& e) {
    utils::GravarLogTxt(e.what());
  }
  return boost::json::array{std::move(rows[0])};
}

boost::json::array TServiceSFA::GetCfgDisponivel(const std::string& sCodRep, const std::string& sConfig) {
  boost::json::object answer;
  SqlParams pc;
  db::DataSet carga = FDConfig.Open(
      FDConfig.PrepareSQL("SELECT CONF_DESCRICAO, CONF_DTLIBERACAO, CONF_DTVALIDADE, CONF_IDTPITEM\nFROM CONFIG\n"
                          "WHERE CONF_CODIGO = " + pc(ConfigNumber(sConfig))),
      pc);
  if (!carga.empty()) answer["carga"] = sfa::RowObject(carga);

  SqlParams p;
  const std::string rep1 = p(sCodRep);
  const std::string rep2 = p(sCodRep);
  db::DataSet cfg = FDConfig.Open(
      FDConfig.PrepareSQL(
          "SELECT C.CONF_CODIGO, C.CONF_DESCRICAO, C.CONF_DTLIBERACAO, C.CONF_DTVALIDADE, C.CONF_VLRMINIMO,\n"
          "C.CONF_VLRMINIMOPED, C.CONF_IDBLOQPEDDTSUP, C.CONF_NRREFER, C.CONF_IDTPITEM, C.CONF_IDCONVERTE,\n"
          "C.CONF_IDDIGPRECO, C.CONF_IDCLIEMAILOBR, C.CONF_IDRELESTOQUE, C.CONF_IDIMGPRODUTO, C.CONF_OBSERVACAO,\n"
          "C.CONF_DTDEENTREGA, C.CONF_DTATEENTREGA, C.CONF_IDDIGCOLECAO, C.CONF_QTDEMAXITEM,\n"
          "(SELECT MAX(PD.PED_NUME) FROM PEDIDO PD WHERE PD.PED_CODREP = " + rep1 +
          " AND PD.PED_NUME LIKE 'M%') AS CONF_ULTIMO_PED_M\n"
          "FROM CONFIG C\n"
          "WHERE C.CONF_CODIGO = (SELECT MAX(CR.CONF_CODIGO) FROM CONFIG_REPRES CR\n"
          "  JOIN CONFIG C2 ON C2.CONF_CODIGO = CR.CONF_CODIGO\n"
          "  WHERE CR.CODREP = " + rep2 + "\n"
          "  AND C2.CONF_DTLIBERACAO IS NOT NULL AND C2.CONF_DTLIBERACAO <= CURRENT_DATE\n"
          "  AND C2.CONF_DTVALIDADE >= CURRENT_DATE)"),
      p);
  if (!cfg.empty()) answer["configuracao"] = sfa::RowObject(cfg);
  return {std::move(answer)};
}

boost::json::array TServiceSFA::GetUpdateAtualizaConfigRepres(const std::string& sCodRep, const std::string& sConfig) {
  utils::GravarLogTxt("Representante (" + sCodRep + ") finalizando atualização da config: " + sConfig);
  try {
    auto [data, hora] = ConfigDateTime();
    SqlParams p;
    FDConfig.Execute(FDConfig.PrepareSQL("UPDATE CONFIG_REPRES SET DTSINCRONIZACAO = " + p(data) +
                                         ", HRSINCRONIZACAO = " + p(hora) + "\nWHERE CONF_CODIGO = " +
                                         p(ConfigNumber(sConfig)) + " AND CODREP = " + p(sCodRep)),
                     p);
  } catch (const std::exception& e) {
    // The timestamp is informative: the acknowledgement of the customers goes on.
    utils::GravarLogTxt("Erro UpdateAtualizaConfigRepres: " + std::string(e.what()));
  }
  try {
    SqlParams p;
    FDConfig.Execute(FDConfig.PrepareSQL("UPDATE CLIENTE SET CLI_IDENVIADO = 'S'\nWHERE CLI_CODREP = " + p(sCodRep) +
                                         " AND CLI_IDENVIADO = 'R'"),
                     p);
    FDConfig.Connection().commitRetaining();
    return Resultado("TRUE");
  } catch (const std::exception& e) {
    utils::GravarLogTxt("Erro UpdateAtualizaConfigRepres: " + std::string(e.what()));
    return Resultado("FALSE");
  }
}

boost::json::array TServiceSFA::GetPostVersaoRepresen(const std::string& sCodRep, const std::string& sVersao) {
  SqlParams p;
  FDConfig.Execute(FDConfig.PrepareSQL("UPDATE REPRESEN SET VERSAO_REP = " + p(sVersao) + "\nWHERE CODREP = " + p(sCodRep)), p);
  FDConfig.Connection().commitRetaining();
  return {};
}

boost::json::array TServiceSFA::PostUpdateRetornaCodCliRep(const std::string& sBody) {
  db::Connection* conn = nullptr;
  bool started = false;
  try {
    boost::json::array body = ParseBodyArray(sBody);
    struct Code {
      std::string server, app;
    };
    std::vector<Code> codes;
    for (const auto& element : body) {
      const auto& o = element.as_object();  // throws on a non-object: reported as FALSE
      const auto text = [&](const char* key) {
        const auto* v = o.if_contains(key);
        if (!v || v->is_null()) return std::string();
        return v->is_string() ? std::string(v->as_string()) : json::WriteJson(*v);
      };
      codes.push_back({text("CodCliEmp"), text("CodCli")});
    }
    conn = &FDConfig.Connection();
    started = !conn->inTransaction();
    if (started) conn->startTransaction();
    for (const Code& c : codes) {
      SqlParams p;
      FDConfig.Execute(FDConfig.PrepareSQL("UPDATE CLIENTE SET CLI_IDENVIADO = 'S', CLI_CODCLIREP = " + p(c.app) +
                                           "\nWHERE CLI_CODI = " + p(c.server)),
                       p);
    }
    if (started) conn->commit();
    return Resultado("TRUE");
  } catch (const std::exception& e) {
    if (started && conn && conn->inTransaction()) {
      try { conn->rollback(); } catch (...) {}
    }
    utils::GravarLogTxt("Erro UpdateRetornaCodCliRep: " + std::string(e.what()));
    return Resultado("FALSE");
  }
}

boost::json::array TServiceSFA::PostDataHoraCargaSFA(const std::string& sBody) {
  boost::json::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Parâmetros inválidos.");
  const auto* first = body[0].if_object();
  const auto text = [&](const char* key) {
    const auto* v = first ? first->if_contains(key) : nullptr;
    if (!v || v->is_null()) return std::string();
    return v->is_string() ? std::string(v->as_string()) : json::WriteJson(*v);
  };
  const std::string config = text("config"), codrep = text("codrep");
  if (Blank(config)) throw std::runtime_error("Parâmetro inválido: config.");
  if (Blank(codrep)) throw std::runtime_error("Parâmetro inválido: codrep.");
  try {
    SqlParams p;
    Execute(PrepareSQL("UPDATE CONFIG_REPRES SET DTSINCRONIZACAO = CURRENT_DATE, HRSINCRONIZACAO = CURRENT_TIME\n"
                       "WHERE CONF_CODIGO = " + p(utils::Trim(config)) + " AND CODREP = " + p(codrep)),
            p);
    Connection().commitRetaining();
  } catch (const std::exception& e) {
    throw std::runtime_error("Erro ao gravar DataHoraCargaSFA: " + std::string(e.what()));
  }
  return {};
}

}  // namespace navro::services
