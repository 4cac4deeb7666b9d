#include "Providers/Connection.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include "Providers/ConnectionSettings.h"
#include "Providers/PrepareSQL.h"
#include "Providers/ValueText.h"
#include "Utils/Ini.h"
#include "Utils/Text.h"

namespace navro::providers {

using utils::QuotedStr;

void CheckIdentifier(std::string_view text, std::string_view what) {
  bool ok = !text.empty();
  for (char c : text)
    ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$');
  if (!ok) throw std::invalid_argument(std::string(what) + " inválido: " + std::string(text));
}

namespace {

// ARQUIVO without its company suffix: CADCOR_001 → CADCOR; CADCOR_999 and
// CADCOR_X01 keep their whole name.
std::string LocalKey(const std::string& arquivo) {
  const std::size_t n = arquivo.size();
  if (n >= 4 && arquivo[n - 4] == '_') {
    const std::string tail = arquivo.substr(n - 3);
    bool digits = std::isdigit(static_cast<unsigned char>(tail[0])) && std::isdigit(static_cast<unsigned char>(tail[1])) &&
                  std::isdigit(static_cast<unsigned char>(tail[2]));
    if (digits && tail != "999") return utils::UpperCase(arquivo.substr(0, n - 4));
  }
  return utils::UpperCase(arquivo);
}

std::string WithCompany(std::string_view name, std::string_view emp) {
  return std::string(name) + (emp.starts_with('_') ? "" : "_") + std::string(emp);
}

std::string PadLeft(std::string text, int size) {
  if (static_cast<int>(text.size()) < size) text.insert(0, static_cast<std::size_t>(size) - text.size(), '0');
  return text;
}

// The text as a non-negative number, or nullopt.
std::optional<long long> AsNumber(std::string_view text) {
  std::string t = utils::Trim(text);
  if (t.empty() || t.size() > 18) return std::nullopt;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoll(t);
}

}  // namespace

TProviderConnection::TProviderConnection()
    : TProviderConnection(ErpConnectionParams(), ErpPoolOptions(), utils::LerIni("Servico2", "Empresa", "001")) {}

TProviderConnection::TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat)
    : FEmpPat(std::move(empPat)), FParams(std::move(params)), FPoolOptions(pool) {
  FDConnection = db::Acquire(FParams, FPoolOptions);
  LoadArqLocal();
}

void TProviderConnection::LoadArqLocal() {
  db::DataSet rows = FDConnection->open(db::Query("SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO"));
  for (rows.first(); !rows.eof(); rows.next()) {
    const std::string arquivo = ValueAsString(rows.value(0));
    FLArqLocal.emplace_back(LocalKey(arquivo), arquivo);
  }
}

const std::string* TProviderConnection::FindLocal(std::string_view logical) const {
  const std::string key = utils::UpperCase(logical);
  for (const auto& [k, physical] : FLArqLocal)
    if (utils::EqualsNoCase(k, key)) return &physical;
  return nullptr;
}

std::string TProviderConnection::DBLocal(std::string_view tab, std::string_view emp) const {
  if (const std::string* local = FindLocal(tab)) return *local;
  CheckIdentifier(tab, "Nome de tabela");
  if (!emp.empty()) {
    CheckIdentifier(emp, "Código de empresa");
    return WithCompany(tab, emp);
  }
  return WithCompany(tab, FEmpPat);
}

std::string TProviderConnection::DBLocal_SQL(std::string value, std::string_view empBase, std::string_view empPat) const {
  const std::string base = utils::Trim(empBase);
  const std::string pat = utils::Trim(empPat);
  if (!base.empty()) CheckIdentifier(base, "Código de empresa");
  if (!pat.empty()) CheckIdentifier(pat, "Código de empresa");

  std::size_t searchFrom = 0;
  while (true) {
    const std::size_t open = value.find('{', searchFrom);
    if (open == std::string::npos) break;
    // A "}" before the "{" is not a placeholder's end: look for the one after it.
    const std::size_t close = value.find('}', open);
    if (close == std::string::npos) break;
    const std::string name = utils::Trim(std::string_view(value).substr(open + 1, close - open - 1));

    std::string replacement;
    if (const std::string* local = FindLocal(name))
      replacement = *local;
    else if (name.empty() && !empBase.empty())
      replacement = std::string(empBase);
    else if (!pat.empty())
      replacement = WithCompany(name, pat);
    else if (!base.empty())
      replacement = WithCompany(name, base);
    else
      replacement = WithCompany(name, FEmpPat);
    value.replace(open, close - open + 1, replacement);
    searchFrom = open + replacement.size();
  }
  return value;
}

std::string TProviderConnection::UnionTodasEmpresas(std::string_view sql, std::string_view usuario,
                                                    std::string_view tabBase, bool bEmpresaAtiva) {
  if (!tabBase.empty()) {
    if (const std::string* local = FindLocal(tabBase)) {
      const std::string suffix = local->size() >= 4 ? local->substr(local->size() - 4) : *local;
      return DBLocal_SQL(std::string(sql), suffix, "");
    }
  }

  const std::string allCompanies = "SELECT EMP_PAT AS PAT FROM EMPRESA ";
  db::DataSet companies;
  if (bEmpresaAtiva) {
    const std::string active =
        "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
        "INNER JOIN EMPRESA EMPRESA ON (" + QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
        "INNER JOIN ACESSO_USUARIOS  ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
        "WHERE ACESSO_USUARIOS.NOME = " + QuotedStr(usuario) + "\n"
        "AND (ACESSO_EMPRESA.ATIVO <> " + QuotedStr("N") + " OR ACESSO_EMPRESA.ATIVO IS NULL)";
    companies = FDConnection->open(db::Query(active));
    if (companies.empty()) {
      const std::string any =
          "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
          "INNER JOIN EMPRESA ON (" + QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
          "INNER JOIN ACESSO_USUARIOS ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
          "WHERE ACESSO_USUARIOS.NOME = " + QuotedStr(usuario);
      companies = FDConnection->open(db::Query(any));
    }
    if (companies.empty()) companies = FDConnection->open(db::Query(allCompanies));
  } else {
    companies = FDConnection->open(db::Query(allCompanies));
  }

  std::string result;
  const int patIndex = companies.fieldIndex("PAT");
  for (companies.first(); !companies.eof(); companies.next()) {
    if (!result.empty()) result += "\nUNION ALL\n";
    result += DBLocal_SQL(std::string(sql), utils::Trim(ValueAsString(companies.value(static_cast<std::size_t>(patIndex)))), "");
  }
  return result;
}

std::string TProviderConnection::PrepareSQL(std::string_view sql, std::string_view driverName) const {
  return providers::PrepareSQL(sql, driverName.empty() ? Driver() : DialectFromDriverName(driverName));
}

std::string TProviderConnection::HoraSQL(const db::DateTime& hora, bool bTimestamp) {
  return providers::HoraSQL(hora, bTimestamp);
}

std::string TProviderConnection::CreateInsert(std::string_view table) {
  db::DataSet shape = FDConnection->open(db::Query("SELECT * FROM " + std::string(table) + " WHERE 1=2"));
  std::string columns, params;
  for (const auto& field : shape.fields()) {
    if (!columns.empty()) {
      columns += "\n,\n";
      params += "\n,\n";
    }
    columns += field.name;
    params += ":" + field.name;
  }
  return "INSERT INTO " + std::string(table) + " (\n" + columns + "\n) VALUES (\n" + params + "\n)";
}

void TProviderConnection::InsertRow(std::string_view table, const db::DataSet& row) {
  db::DataSet shape = FDConnection->open(db::Query("SELECT * FROM " + std::string(table) + " WHERE 1=2"));
  db::Query insert(CreateInsert(table));
  for (const auto& field : shape.fields()) {
    const int i = row.fieldIndex(field.name);
    insert.bind(field.name, i < 0 ? db::Value{} : row.value(static_cast<std::size_t>(i)));
  }
  FDConnection->execute(insert);
}

std::string TProviderConnection::BuscarParametro(std::string_view tipo, int codigo, std::string_view empresa) {
  std::string company = utils::ReplaceAll(std::string(empresa), "_", "");
  if (company.empty()) company = FEmpPat;
  const std::string sql = "SELECT * FROM EMP_PARAM \nWHERE CODIGO = " + std::to_string(codigo) +
                          "\nAND TIPO = " + QuotedStr(tipo) + "\nAND EMPRESA = " + QuotedStr(company);
  db::DataSet rows = FDConnection->open(db::Query(sql));
  if (rows.empty())
    throw std::runtime_error("Necessário fazer a conversão dos parâmetros de empresa. Parâmetro tipo: " +
                             std::string(tipo) + " número: " + std::to_string(codigo) + " não existe.");
  rows.first();
  return ValueAsString(rows["VALOR"]);
}

std::string TProviderConnection::ProximoERP(std::string_view empresa, std::string_view tab, std::string_view campo,
                                            int tamanho) {
  CheckIdentifier(tab, "Nome de tabela");
  CheckIdentifier(campo, "Nome de campo");
  // Every statement runs on a connection of its own in automatic commit, so
  // the allocation is independent of the caller's pending work.
  db::ConnectionParams counterParams = FParams;
  counterParams.poolName = "ProximoERP";
  db::PooledConnection own = db::Acquire(counterParams, FPoolOptions);
  const std::string keyCondition = " WHERE TABELA = " + QuotedStr(tab) + " AND CAMPO = " + QuotedStr(campo);

  const std::string counters = DBLocal("CODIGOS", empresa);
  db::DataSet size = own->open(db::Query("SELECT COD.TAMANHO FROM " + counters + " COD\nWHERE COD.TABELA = " +
                                         QuotedStr(tab) + " AND COD.CAMPO = " + QuotedStr(campo)));
  if (!size.empty()) {
    size.first();
    if (auto stored = AsNumber(ValueAsString(size.value(0)))) tamanho = static_cast<int>(*stored);
  } else {
    try {
      own->execute(db::Query("INSERT INTO " + counters + " (TABELA,CAMPO,PROXIMO,TAMANHO) VALUES (" + QuotedStr(tab) +
                             "," + QuotedStr(campo) + "," + QuotedStr("1") + "," + std::to_string(tamanho) + ")"));
    } catch (const db::DbError& e) {
      if (!e.duplicateKey()) throw;  // a concurrent caller created it first
    }
  }

  std::string suffix(empresa);
  if (suffix.empty()) {
    db::DataSet local = own->open(
        db::Query("SELECT ARQUIVO FROM ARQLOCAL WHERE ARQUIVO LIKE " + QuotedStr(std::string(tab) + "_0%")));
    if (!local.empty()) {
      local.first();
      const std::string arquivo = ValueAsString(local.value(0));
      suffix = arquivo.size() >= 4 ? arquivo.substr(arquivo.size() - 4) : arquivo;
    } else {
      suffix = "_" + FEmpPat;
    }
  }
  const std::string counterTable = DBLocal("CODIGOS", suffix);
  const std::string targetTable = DBLocal(tab, suffix);

  // Compare-and-swap on the counter: a caller owns a candidate only when its
  // UPDATE moved PROXIMO from exactly the value it read. A concurrent caller
  // that read the same value updates nothing (or meets a write conflict) and
  // reads again.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    db::DataSet current = own->open(db::Query("SELECT PROXIMO FROM " + counterTable + keyCondition));
    std::string read;
    bool exists = !current.empty();
    if (exists) {
      current.first();
      read = ValueAsString(current.value(0));
    }
    const std::string candidate = PadLeft(read, tamanho);
    const long long next = AsNumber(candidate).value_or(1) + 1;

    std::int64_t moved = 0;
    try {
      if (exists) {
        const std::string expected = db::IsNull(current.value(0)) ? " AND PROXIMO IS NULL" : " AND PROXIMO = " + QuotedStr(read);
        moved = own->execute(db::Query("UPDATE " + counterTable + " SET PROXIMO = " + std::to_string(next) +
                                       keyCondition + expected));
      } else {
        moved = own->execute(db::Query("INSERT INTO " + counterTable + " (TABELA,CAMPO,PROXIMO,TAMANHO) VALUES (" +
                                       QuotedStr(tab) + "," + QuotedStr(campo) + "," + std::to_string(next) + "," +
                                       std::to_string(tamanho) + ")"));
      }
    } catch (const db::DbError& e) {
      if (e.connectionLost()) throw;
      moved = 0;  // write conflict or duplicate: someone else moved the counter
    }
    if (moved == 0) continue;

    db::DataSet taken = own->open(db::Query("SELECT " + std::string(campo) + " FROM " + targetTable + " WHERE " +
                                            std::string(campo) + " = " + QuotedStr(candidate)));
    if (!taken.empty()) continue;
    const auto number = AsNumber(candidate);
    return PadLeft(number ? std::to_string(*number) : candidate, tamanho);
  }
  throw std::runtime_error("Não foi possível obter o próximo código de " + std::string(tab) + "." + std::string(campo));
}

void TProviderConnection::GerarLogERP(std::string_view tela, std::string_view acao, TOperacaoLog operacao,
                                      std::string_view chave, std::string_view usuario, std::string_view empresa) {
  const std::string action = utils::ReplaceAll(std::string(acao), "'", "´");
  std::string user = utils::Trim(usuario).empty() ? "API" : std::string(usuario);
  std::string company = utils::Trim(empresa).empty() ? "_001" : std::string(empresa);
  company = "_" + utils::ReplaceAll(company, "_", "");
  const char* operationText = operacao == TOperacaoLog::oplInclusao    ? "Inclusão"
                              : operacao == TOperacaoLog::oplAlteracao ? "Alteração"
                              : operacao == TOperacaoLog::oplExclusao  ? "Exclusão"
                                                                       : "Movimentação";
  const std::string sql =
      "INSERT INTO LOG (USUARIO, DATA, HORA, TELA, DESCRICAO, EMPRESA, CHAVE, OPERACAO, FORMULARIO)\n"
      "VALUES\n"
      "(" + QuotedStr(utils::UpperCase(user)) + "\n"
      ", CURRENT_DATE \n"
      ", CURRENT_TIMESTAMP \n"
      "," + QuotedStr(utils::UpperCase(tela)) + "\n"
      "," + QuotedStr(utils::UpperCase(action)) + "\n"
      "," + QuotedStr(company) + "\n"
      "," + QuotedStr(chave) + "\n"
      "," + QuotedStr(operationText) + "\n"
      "," + QuotedStr("NAVROServidorAPL") + ")";
  FDConnection->execute(db::Query(PrepareSQL(sql)));
  FDConnection->commitRetaining();
}

void TProviderConnection::SetPagina(std::string_view value) { FPagina = utils::IniToInt(value, 1); }
void TProviderConnection::SetOffset(std::string_view value) { FOffset = utils::IniToInt(value, 300); }

void TProviderConnection::SetClienteSourceStr(std::string_view value) {
  FClientSource = value == "navro-gestao" ? TClienteSource::csNAVROGestao : TClienteSource::csDefault;
}

db::DataSet TProviderConnection::Open(const std::string& sql) { return FDConnection->open(db::Query(sql)); }

db::DataSet TProviderConnection::OpenPaged(const std::string& sql) {
  db::Query q(sql);
  q.skip = static_cast<std::int64_t>(FPagina - 1) * FOffset;
  q.maxRows = FOffset;
  return FDConnection->open(q);
}

std::int64_t TProviderConnection::Execute(const db::Query& query) { return FDConnection->execute(query); }

}  // namespace navro::providers
