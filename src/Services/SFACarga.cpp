// The data load of the app: every step of a configuration read in one
// snapshot of the configurator database and written as JSON text step by
// step, so the answer never exists twice in memory.
#include <stdexcept>

#include "Converter/Converter.h"
#include "Platform/Json/Writer.h"
#include "Services/SFA.h"
#include "Utils/LogTxt.h"

namespace navro::services {

using providers::SqlParams;

namespace {

struct LoadStep {
  const char* key;
  // The statement; `config` and `codrep` are the placeholders of the two values.
  std::string (*sql)(const std::string& config, const std::string& codrep, bool recarrega);
};

const char* const kClienteColumns =
    "CLI_NOME, CLI_FANT, CLI_CNPJ, CLI_IEST, CLI_TELE, CLI_MAIL, CLI_ENDE, CLI_NEND, CLI_COMP, CLI_BAIR,\n"
    "CLI_TIPO, CLI_CEP, CLI_UF, CLI_DTCA, CLI_NOMCID, CLI_OBSERVACAO, CLI_NRDIAS, CLI_IDSTATUS";

const LoadStep kSteps[] = {
    {"PRODUTO", [](const std::string& c, const std::string&, bool) {
       return "SELECT * FROM PRODUTO WHERE PROD_CONF = " + c; }},
    {"PRODUTO_ORDEM", [](const std::string& c, const std::string&, bool) {
       return "SELECT * FROM PRODUTO_ORDEM WHERE COD_CONFIG = " + c; }},
    {"COLECAO", [](const std::string& c, const std::string&, bool) {
       return "SELECT COL_COLECAO, COL_DESCRICAO FROM COLECAO WHERE COL_CONFIG = " + c; }},
    {"CONDICAO", [](const std::string& c, const std::string&, bool) {
       return "SELECT COND_CODCOND, COND_DESCRICAO, COND_NRPAR, COND_DIAVE, COND_NRDIA, COND_ENTRADA, COND_DESCMAX,\n"
              "COND_PRAZOINI, COND_TAXA, COND_TABELA FROM CONDICAO WHERE COND_CONF = " + c; }},
    {"COTAS", [](const std::string& c, const std::string& r, bool) {
       return "SELECT COTAS_PRODUTO, COTAS_QTDCOTA FROM COTAS WHERE COTAS_CONFIG = " + c + " AND COTAS_CODREP = " + r; }},
    {"TABPRECO", [](const std::string& c, const std::string&, bool) {
       return "SELECT TABP_REGIAO, TABP_DESCRICAO, TABP_VLRMINIMO FROM TABPRECO WHERE TABP_CONFIG = " + c; }},
    {"TABPRE_PRODUTO", [](const std::string& c, const std::string&, bool) {
       return "SELECT PREC_PRODUTO, PREC_TABELA, PREC_FAIXA_TAM, PREC_FAIXA, PREC_QTDMINIMA, PREC_QTDMAXIMA, PREC_PRECO,\n"
              "PREC_PRECO_ORI FROM TABPRE_PRODUTO WHERE PREC_CONFIG = " + c; }},
    {"CLIENTE", [](const std::string&, const std::string& r, bool recarrega) {
       return std::string("SELECT MIN(CLI_CODI) AS CLI_CODI, ") + kClienteColumns +
              ", 'S' AS CLI_IDENVIADO, CLI_PRZMEDIO\nFROM CLIENTE\nWHERE CLI_CODREP = " + r +
              (recarrega ? "" : " AND CLI_IDENVIADO IN ('N', 'R')") + "\nGROUP BY " + kClienteColumns + ", CLI_PRZMEDIO"; }},
    {"CONTATO_CLI", [](const std::string&, const std::string& r, bool recarrega) {
       return "SELECT CO.CONT_CCLI, CO.CONT_ITEM, CO.CONT_NOME, CO.CONT_FONE, CO.CONT_MAIL, CO.CONT_NASC, CO.CONT_TIPO,\n"
              "CO.CONT_TEXT, CO.CONT_OBS\nFROM CONTATO_CLI CO\nJOIN CLIENTE CL ON CL.CLI_CODI = CO.CONT_CCLI\n"
              "WHERE CL.CLI_CODREP = " + r + (recarrega ? "" : " AND CL.CLI_IDENVIADO = 'N'"); }},
    {"PA_ITEN", [](const std::string& c, const std::string&, bool) {
       return "SELECT PAIT_CODI, PAIT_COR, PAIT_DSCOR, PAIT_TAM, PAIT_IDESGOTADO, PAIT_FAIXA_TAM, PAIT_POS_TAM,\n"
              "PAIT_BLOQUEIA_EST FROM PA_ITEN WHERE PAIT_CONFIG = " + c; }},
    {"CONFIG_IMAGEM", [](const std::string& c, const std::string&, bool) {
       return "SELECT CNFIMG_CONFIG, CNFIMG_IMAGEM FROM CONFIG_IMAGEM WHERE CNFIMG_CONFIG = " + c; }},
    {"TABPRZ", [](const std::string& c, const std::string&, bool) {
       return "SELECT TABP_PRAZO, TABP_DESCRICAO FROM TABPRZ WHERE TABP_CONFIG = " + c; }},
};
constexpr std::size_t kClienteStep = 7;
constexpr std::size_t kContatoStep = 8;

}  // namespace

std::string TServiceSFA::GetCarregaDados(const std::string& sCodrep, const std::string& sConfig, bool bRecarrega,
                                         bool bSomenteCliente) {
  db::Connection& conn = FDConfig.Connection();
  if (conn.inTransaction()) throw std::runtime_error("Já existe uma transação ativa nesta conexão.");
  conn.startReadSnapshot();
  try {
    std::string out = "[{";
    bool firstKey = true;
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
      if (bSomenteCliente && i != kClienteStep && i != kContatoStep) continue;
      const LoadStep& step = kSteps[i];
      utils::GravarLogTxt("Representante " + sCodrep + " baixando carga de dados " + sConfig + " - tabela " + step.key);
      SqlParams p;
      const std::string config = p(sConfig);
      const std::string codrep = p(sCodrep);
      std::string rowsText;
      {
        db::DataSet rows = FDConfig.Open(FDConfig.PrepareSQL(step.sql(config, codrep, bRecarrega)), p);
        auto json = converter::TConverter::ForDataSet(rows).RowsToJSON();
        rowsText = json ? json::WriteJson(*json) : "[]";
      }  // the step's rows and their JSON go before the next step reads
      if (!firstKey) out += ',';
      firstKey = false;
      json::AppendJsonString(out, step.key);
      out += ':';
      out += rowsText;
    }
    out += "}]";
    conn.commit();
    return out;
  } catch (...) {
    try {
      if (conn.inTransaction()) conn.rollback();
    } catch (...) {
      // The failure of the load is the one worth reporting.
    }
    throw;
  }
}

}  // namespace navro::services
