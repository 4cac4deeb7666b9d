// Customer list and look-up.
#include "Services/Entidade.h"

#include <cmath>
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Providers/TableCatalog.h"
#include "Providers/ValueText.h"
#include "Services/EntidadeRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// Contacts are read for this many customers per statement.
constexpr std::size_t kCodesPerStatement = 100;

// The open amount of a receivable aliased R; null amounts count 0.
constexpr const char* kSaldoReceber =
    "(COALESCE(R.VALOR2, 0) + COALESCE(R.JUROS, 0) - COALESCE(R.DESCONTO, 0) - COALESCE(R.VAL_DEV, 0)"
    " - COALESCE(R.VALOR_PAGO, 0))";

// The tax-number condition of the list: a prefix from 10 characters on, else the exact value.
std::string CnpjCondition(SqlParams& p, const std::string& column, const std::string& cnpj) {
  // A blank tax number adds no condition at all.
  if (Blank(cnpj)) return "";
  // From 10 characters on, the value is matched as a prefix: "12.345.678" (10 characters) becomes
  // LIKE '12.345.678%' and matches every branch of that root.
  if (entidade::CnpjPorPrefixo(cnpj)) return "\nAND " + column + " LIKE " + p(cnpj + "%");
  return p.Equals(column, cnpj);
}

// The customer row as answered: "codrep" as an array of the linked codes,
// "credito_utilizado" after "credito" when computed, "dup_atraso" turned into
// "inadimplente", and the contacts.
bj::object CustomerAnswer(const bj::object& row, const std::optional<double>& creditoUtilizado, bj::array contatos) {
  bj::object out;
  bool inadimplente = false;
  for (const auto& [key, value] : row) {
    if (key == "dup_atraso") {
      // The column holds MAX(NUMERO) of the customer's overdue receivables, or null. Any non-blank
      // text flags the customer, and the column itself never reaches the answer.
      inadimplente = value.is_string() && !Blank(value.get_string());
      continue;
    }
    if (key == "codrep") {
      bj::array codes;
      // A null or non-text value splits as "" and gives an empty array. The LIST text "03,01,03"
      // gives ["03","01"].
      for (const std::string& code : entidade::EntradasCodRep(value.is_string() ? std::string_view(value.get_string()) : ""))
        codes.emplace_back(code);
      out[key] = std::move(codes);
      continue;
    }
    out[key] = value;
    // boost::json::object keeps insertion order, so the credit used lands right after "credito". A
    // row without that key never gets it.
    if (key == "credito" && creditoUtilizado) out["credito_utilizado"] = *creditoUtilizado;
  }
  // This is set after the loop, so a row that lacks the overdue column (no receivables tables)
  // still answers "N".
  out["inadimplente"] = inadimplente ? "S" : "N";
  out["contatos"] = std::move(contatos);
  return out;
}

}  // namespace

std::vector<std::string> TServiceEntidade::TabelasReceber() {
  std::vector<std::string> names;
  db::DataSet companies = Open("SELECT EMP_PAT FROM EMPRESA ORDER BY EMP_PAT");
  for (companies.first(); !companies.eof(); companies.next()) {
    const std::string pat = utils::Trim(FieldText(companies, "EMP_PAT"));
    std::string table;
    try {
      // A company code that DBLocal rejects is skipped rather than failing the list.
      table = DBLocal("RECEBER", pat);
    } catch (const std::invalid_argument&) {
      continue;  // a company code that can name no table
    }
    // Companies sharing one physical table name it once, so its balance is not summed twice.
    if (std::find(names.begin(), names.end(), table) == names.end()) names.push_back(std::move(table));
  }
  // The names are narrowed by ExistingTables before use.
  return providers::ExistingTables(Connection(), names);
}

double TServiceEntidade::CreditoUtilizado(const std::vector<std::string>& receber, const EntidadeFilter& f) {
  // With no receivables tables there is nothing to sum, and no query runs.
  if (receber.empty()) return 0;
  SqlParams p;
  std::string sql;
  for (const std::string& table : receber) {
    // The parts are joined with UNION ALL, so two tables with equal totals both count. The same
    // filter parameters are bound again for each part.
    if (!sql.empty()) sql += "\nUNION ALL\n";
    // Each part joins the customer table of f.empresa and keeps only receivables with STATUS 'N'.
    sql += "SELECT SUM(" + std::string(kSaldoReceber) + ") AS SALDO\nFROM " + table + " R\nINNER JOIN " +
           DBLocal("ENTIDADE", f.empresa) + " ENTIDADE ON (ENTIDADE.CODCLI = R.CODCLI)\nWHERE R.STATUS = 'N'" +
           CnpjCondition(p, "ENTIDADE.CNPJ", f.cnpj) + p.Equals("ENTIDADE.CODCLI", f.codcli);
  }
  db::DataSet rows = Open(PrepareSQL(sql), p);
  double total = 0;
  // Each result row is one table's total.
  for (rows.first(); !rows.eof(); rows.next()) total += FieldNumber(rows, "SALDO");
  // The total is rounded to cents: 1234.5678 becomes 123456.78, rounds to 123457 and gives
  // 1234.57.
  return std::round(total * 100) / 100;
}

std::map<std::string, bj::array> TServiceEntidade::ContatosDe(const std::vector<std::string>& codigos,
                                                              const std::string& empresa) {
  std::map<std::string, bj::array> contatos;
  // Codes go in groups of kCodesPerStatement: 250 codes make three statements of 100, 100 and 50
  // parameters.
  for (std::size_t from = 0; from < codigos.size(); from += kCodesPerStatement) {
    SqlParams p;
    std::string list;
    for (std::size_t i = from; i < codigos.size() && i < from + kCodesPerStatement; ++i)
      list += (list.empty() ? "" : ",") + p(codigos[i]);
    // Ordering by CODCLI, ORDEM makes each customer's array follow ORDEM.
    db::DataSet rows = Open(PrepareSQL("SELECT CODCLI, EMAIL, NOME, TIPO, FONE, DT_NASC, OBS, ORDEM\nFROM " +
                                       DBLocal("CONTATO", empresa) + "\nWHERE CODCLI IN (" + list +
                                       ")\nORDER BY CODCLI, ORDEM"),
                            p);
    auto converter = converter::TConverter::ForDataSet(rows);
    for (rows.first(); !rows.eof(); rows.next()) {
      bj::object row = *converter.RowToJSON(converter::ncLowerCase);
      bj::object contato;
      // CODCLI is only the map key, so it is left out of the contact object.
      for (auto& [key, value] : row)
        if (key != "codcli") contato[key] = std::move(value);
      contatos[FieldText(rows, "CODCLI")].push_back(std::move(contato));
    }
  }
  return contatos;
}

boost::json::array TServiceEntidade::Get(const EntidadeFilter& f) {
  std::optional<db::DateTime> alteradoDesde;
  if (!Blank(f.data)) {
    alteradoDesde = utils::ParseDateTime(f.data);
    // An unparsable date fails the call before any query runs.
    if (!alteradoDesde) throw std::runtime_error("'" + f.data + "' is not a valid date and time");
  }
  const std::vector<std::string> receber = TabelasReceber();

  SqlParams p;
  std::string atraso;
  for (const std::string& table : receber) {
    if (!atraso.empty()) atraso += "\nUNION ALL\n";
    // A receivable counts as overdue when its STATUS is 'N', its SITUACAO is not 'P', its open
    // amount is above 0 and it was due before today.
    atraso += "SELECT R.CODCLI, R.NUMERO FROM " + table + " R\nWHERE R.STATUS = 'N' AND R.SITUACAO <> 'P' AND " +
              kSaldoReceber + " > 0 AND R.DT_VENCTO < " + p(utils::Today());
  }
  const std::string e = f.empresa;
  std::string sql =
      "SELECT ENTIDADE.NOME, ENTIDADE.FANTASIA, ENTIDADE.TELEFONE, ENTIDADE.FAX AS TELEFONE2, ENTIDADE.EMAIL,\n"
      "ENTIDADE.ENDERECO, ENTIDADE.BAIRRO, ENTIDADE.CEP, CIDADE.NOME_CID, CIDADE.COD_EST, ENTIDADE.NUM_END,\n"
      "ENTIDADE.COMPLEMENTO, ENTIDADE.CNPJ, ENTIDADE.CODCLI, ENTIDADE.DATA_CAD, ENTIDADE.SIT_CLI, ENTIDADE.GRUPO,\n"
      "ENTIDADE.INSCRICAO, ENTIDADE.INSC_EST AS INSC_MUN, ENTIDADE.ATIVO, ENTIDADE.BLOQUEIO, ENTIDADE.DT_ALTERA,\n"
      "ENTIDADE.CONDICAO,\n"
      "(SELECT LIST[CLI_COM.CODREP, ',', CLI_COM.CODREP] FROM " + DBLocal("CLI_COM", e) +
      " CLI_COM WHERE CLI_COM.CODCLI = ENTIDADE.CODCLI) AS CODREP,\n"
      "ENTIDADE.CREDITO, MENSAGEM.DESCRICAO AS MOTIVO, ENTIDADE.TRANSPORTE,\n"
      "SUBSTRING(ENTIDADE.OBS FROM 1 FOR 100) AS OBS, SUBSTRING(ENTIDADE.OBS_FINAN FROM 1 FOR 100) AS OBS_FINAN,\n"
      "ENTIDADE.BANCO, ENTIDADE.AGENCIA, ENTIDADE.CONTA, ENTIDADE.TABELA, ENTIDADE.DATA_FUND,\n" +
      std::string(atraso.empty() ? "" : "ATRASO.NUMERO AS DUP_ATRASO, ") +
      "ENTIDADE.COD_PAIS, ENTIDADE.CEP_COB, ENTIDADE.CNPJ_COB, ENTIDADE.END_COB, ENTIDADE.INSC_COB,\n"
      "ENTIDADE.BAIRRO_COB, ENTIDADE.NUM_COB, ENTIDADE.FONE_COB, ENTIDADE.CEP_ENT, ENTIDADE.CNPJ_ENT,\n"
      "ENTIDADE.END_ENT, ENTIDADE.INSC_ENT, ENTIDADE.BAIRRO_ENT, ENTIDADE.NUM_ENT, ENTIDADE.COMP_ENT\n"
      "FROM " + DBLocal("ENTIDADE", e) + " ENTIDADE\n"
      "LEFT JOIN " + DBLocal("CADCEP", e) + " CADCEP ON (ENTIDADE.CEP = CADCEP.CEP)\n"
      "LEFT JOIN " + DBLocal("CIDADE", e) + " CIDADE ON (CADCEP.COD_CID = CIDADE.COD_CID)\n"
      "LEFT JOIN " + DBLocal("MENSAGEM", e) + " MENSAGEM ON (MENSAGEM.CODMEN = ENTIDADE.COD_MOT)\n"
      "LEFT JOIN " + DBLocal("REPRESEN", e) + " REPRESEN ON (REPRESEN.CODREP = ENTIDADE.CODREP)\n";
  // Grouping by customer with MAX(NUMERO) lets the join add at most one row per customer. With no
  // tables, neither the join nor DUP_ATRASO appears.
  if (!atraso.empty())
    sql += "LEFT JOIN (SELECT A.CODCLI, MAX(A.NUMERO) AS NUMERO FROM (\n" + atraso +
           "\n) A GROUP BY A.CODCLI) ATRASO ON (ATRASO.CODCLI = ENTIDADE.CODCLI)\n";
  // Without tipoEntidade only entries whose TIPO_ENTIDADE contains "C" are listed. A given value
  // matches anywhere inside the column.
  sql += "WHERE ENTIDADE.TIPO_ENTIDADE LIKE " + p(Blank(f.tipoEntidade) ? std::string("%C%") : "%" + f.tipoEntidade + "%");
  sql += CnpjCondition(p, "ENTIDADE.CNPJ", f.cnpj);
  sql += p.Equals("ENTIDADE.CODCLI", f.codcli);
  if (alteradoDesde) sql += "\nAND ENTIDADE.DT_ALTERA >= " + p(*alteradoDesde);
  sql += p.Equals("ENTIDADE.ATIVO", f.ativo);
  sql += p.Equals("ENTIDADE.CODREP", f.codrep);
  sql += p.Equals("REPRESEN.CNPJ", f.cnpjRep);
  sql += p.Like("ENTIDADE.NOME", f.nome);
  sql += p.Equals("CIDADE.NOME_CID", f.nomeCid);
  sql += p.Equals("CIDADE.COD_EST", f.codEst);
  sql += p.Like("ENTIDADE.ENDERECO", f.endereco);
  // CODCLI breaks ties of DT_ALTERA, so the order is the same on every page.
  sql += "\nORDER BY ENTIDADE.DT_ALTERA, ENTIDADE.CODCLI";

  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  // An empty page is answered as an error, not as an empty array.
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  std::optional<double> credito;
  // The credit used is a single total over the tax number and code filters. It is computed once
  // and repeated on every row.
  if (!Blank(f.cnpj) || !Blank(f.codcli)) credito = CreditoUtilizado(receber, f);
  std::vector<std::string> codigos;
  // A first pass collects the page's codes, so contacts are read in batches rather than once per
  // row.
  for (rows.first(); !rows.eof(); rows.next()) codigos.push_back(FieldText(rows, "CODCLI"));
  std::map<std::string, bj::array> contatos = ContatosDe(codigos, e);

  bj::array answer;
  auto converter = converter::TConverter::ForDataSet(rows);
  for (rows.first(); !rows.eof(); rows.next()) {
    auto found = contatos.find(FieldText(rows, "CODCLI"));
    // Each customer's contact array is moved out of the map into its answer. Customers without
    // contacts get [].
    answer.push_back(CustomerAnswer(*converter.RowToJSON(converter::ncLowerCase), credito,
                                    found == contatos.end() ? bj::array{} : std::move(found->second)));
  }
  return answer;
}

}  // namespace navro::services
