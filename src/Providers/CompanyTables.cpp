/*
 * Maps logical ERP table names to physical ones. TLocalTables::Load reads ARQLOCAL once into a
 * list keyed by the name without its numeric company suffix, and TCompanyTables shares that list
 * and adds a default company code. DBLocal resolves one name, and DBLocal_SQL rewrites {NAME}
 * placeholders inside SQL text. UnionTodasEmpresas repeats a statement for each company found and
 * joins the copies with UNION ALL. Names found in ARQLOCAL keep their stored physical name; the
 * others get a company suffix.
 */
#include "Providers/CompanyTables.h"

#include <cctype>
#include <stdexcept>

#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::providers {

// ok starts false for empty text and stays false once any character fails. Each byte goes to
// isalnum as unsigned char, so bytes above 127 are not passed as negative values.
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
  // Names shorter than four characters skip the suffix test, so the tail indexing stays in range;
  // both branches upper-case the key.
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
  // Adds "_" only when the code lacks one: ("CADCOR", "001") and ("CADCOR", "_001") both give
  // CADCOR_001.
  return std::string(name) + (emp.starts_with('_') ? "" : "_") + std::string(emp);
}

}  // namespace

// The list is complete before being handed out as a pointer to const. Entries keep ARQLOCAL's
// sorted order, which decides which of several repeated keys Find returns.
std::shared_ptr<const TLocalTables> TLocalTables::Load(db::Connection& conn) {
  auto locals = std::make_shared<TLocalTables>();
  db::DataSet rows = conn.open(db::Query("SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO"));
  for (rows.first(); !rows.eof(); rows.next()) {
    const std::string arquivo = ValueAsString(rows.value(0));
    locals->entries_.emplace_back(LocalKey(arquivo), arquivo);
  }
  return locals;
}

// Linear search with case-insensitive comparison over the upper-cased keys.
const std::string* TLocalTables::Find(std::string_view logical) const {
  const std::string key = utils::UpperCase(logical);
  for (const auto& [k, physical] : entries_)
    if (utils::EqualsNoCase(k, key)) return &physical;
  return nullptr;
}

std::string TCompanyTables::DBLocal(std::string_view tab, std::string_view emp) const {
  // An ARQLOCAL name is returned before any validation. Only tab and a non-empty emp are checked;
  // the default empPat_ is appended as stored.
  if (const std::string* local = locals_->Find(tab)) return *local;
  CheckIdentifier(tab, "Nome de tabela");
  if (!emp.empty()) {
    CheckIdentifier(emp, "Código de empresa");
    return WithCompany(tab, emp);
  }
  return WithCompany(tab, empPat_);
}

std::string TCompanyTables::DBLocal_SQL(std::string value, std::string_view empBase, std::string_view empPat) const {
  // Placeholders resolve in this order: an ARQLOCAL name, then empBase for an empty {}, then the
  // trimmed empPat, then the trimmed empBase, then the default company.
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
    // For example, "SELECT * FROM { CADCOR }" with empPat "002" trims the name to CADCOR and
    // replaces the braces with CADCOR_002.
    const std::string name = utils::Trim(std::string_view(value).substr(open + 1, close - open - 1));

    std::string replacement;
    if (const std::string* local = locals_->Find(name))
      replacement = *local;
    else if (name.empty() && !empBase.empty())
      replacement = std::string(empBase);
    else if (!pat.empty())
      replacement = WithCompany(name, pat);
    else if (!base.empty())
      replacement = WithCompany(name, base);
    else
      replacement = WithCompany(name, empPat_);
    // Scanning resumes after the inserted text, so braces inside a replacement are never expanded
    // again. A '{' with no later '}' ends the loop and stays as written.
    value.replace(open, close - open + 1, replacement);
    searchFrom = open + replacement.size();
  }
  return value;
}

// Returns SQL text, not rows. The join prefixes ACESSO_EMPRESA.EMPRESA with "_" to match EMP_PAT,
// and with onlyActive a NULL ATIVO counts as active.
std::string TCompanyTables::UserCompaniesSql(std::string_view user, bool onlyActive) {
  if (onlyActive)
    return "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
           "INNER JOIN EMPRESA EMPRESA ON (" + utils::QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
           "INNER JOIN ACESSO_USUARIOS  ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
           "WHERE ACESSO_USUARIOS.NOME = " + std::string(user) + "\n"
           "AND (ACESSO_EMPRESA.ATIVO <> " + utils::QuotedStr("N") + " OR ACESSO_EMPRESA.ATIVO IS NULL)";
  return "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
         "INNER JOIN EMPRESA ON (" + utils::QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
         "INNER JOIN ACESSO_USUARIOS ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
         "WHERE ACESSO_USUARIOS.NOME = " + std::string(user);
}

std::string TCompanyTables::UnionTodasEmpresas(db::Connection& conn, std::string_view sql, std::string_view usuario,
                                               std::string_view tabBase, bool bEmpresaAtiva) const {
  // For an ARQLOCAL base table, one copy of the statement is produced. The last four characters of
  // its stored name, such as "_001", serve as the company code for the remaining placeholders.
  if (!tabBase.empty()) {
    if (const std::string* local = locals_->Find(tabBase)) {
      const std::string suffix = local->size() >= 4 ? local->substr(local->size() - 4) : *local;
      return DBLocal_SQL(std::string(sql), suffix, "");
    }
  }

  const std::string allCompanies = "SELECT EMP_PAT AS PAT FROM EMPRESA ";
  db::DataSet companies;
  // Falls back step by step: the user's active companies, then all of the user's companies, then
  // every company in EMPRESA, so an unknown user still gets every company.
  if (bEmpresaAtiva) {
    // The user name travels as a parameter; the rest is the statement as written.
    companies = conn.open(db::Query(UserCompaniesSql(":USUARIO", true)).bind("USUARIO", std::string(usuario)));
    if (companies.empty())
      companies = conn.open(db::Query(UserCompaniesSql(":USUARIO", false)).bind("USUARIO", std::string(usuario)));
    if (companies.empty()) companies = conn.open(db::Query(allCompanies));
  } else {
    companies = conn.open(db::Query(allCompanies));
  }

  std::string result;
  // Each company's trimmed EMP_PAT becomes empBase, so placeholders without an ARQLOCAL match
  // receive that company's suffix. With no companies at all, the result is an empty string.
  const int patIndex = companies.fieldIndex("PAT");
  for (companies.first(); !companies.eof(); companies.next()) {
    if (!result.empty()) result += "\nUNION ALL\n";
    result += DBLocal_SQL(std::string(sql), utils::Trim(ValueAsString(companies.value(static_cast<std::size_t>(patIndex)))), "");
  }
  return result;
}

}  // namespace navro::providers
