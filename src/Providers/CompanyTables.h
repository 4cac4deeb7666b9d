#pragma once
// Per-company table names. Most ERP tables exist once per company, with the
// company code as suffix (CADCOR_001); the tables listed in ARQLOCAL exist
// once for all companies under one fixed name.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::providers {

// Throws std::invalid_argument "<what> inválido: <text>" unless `text` is a
// plain SQL identifier (letters, digits, "_", "$"; not empty). Values from
// outside that become part of a table or column name go through this first.
void CheckIdentifier(std::string_view text, std::string_view what);

// The company-independent tables of ARQLOCAL: key = ARQUIVO without its
// company suffix, upper-cased; value = ARQUIVO as stored. Read-only once loaded.
class TLocalTables {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // Runs "SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO". Throws DbError.
  static std::shared_ptr<const TLocalTables> Load(db::Connection& conn);

  // The physical name of a logical table listed here (without regard to
  // case; the first of repeated keys), or null.
  const std::string* Find(std::string_view logical) const;
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
};

// Table names for one default company over one local-table list.
class TCompanyTables {
 public:
  TCompanyTables(std::shared_ptr<const TLocalTables> locals, std::string empPat)
      : locals_(std::move(locals)), empPat_(std::move(empPat)) {}

  // Physical name of a logical table ("CADCOR", "001" → "CADCOR_001"; a blank
  // company takes the default one); ARQLOCAL tables keep their fixed name.
  // Throws std::invalid_argument for names or codes that are no identifiers.
  std::string DBLocal(std::string_view tab, std::string_view emp) const;
  // Replaces each "{NAME}" placeholder by the physical table name and "{}" by
  // the company code `empBase`.
  std::string DBLocal_SQL(std::string value, std::string_view empBase, std::string_view empPat) const;
  // The SQL text once per company of `usuario` (or of every company), joined
  // with UNION ALL; one company's text when `tabBase` is an ARQLOCAL table.
  std::string UnionTodasEmpresas(db::Connection& conn, std::string_view sql, std::string_view usuario,
                                 std::string_view tabBase, bool bEmpresaAtiva) const;

  const std::string& EmpPat() const { return empPat_; }

  // The companies a user may work in, as "PAT" (EMP_PAT) and "NOME": with
  // `onlyActive`, those whose access is not switched off. `user` is the
  // placeholder of the bound user name.
  static std::string UserCompaniesSql(std::string_view user, bool onlyActive);
  const TLocalTables& Locals() const { return *locals_; }

 private:
  std::shared_ptr<const TLocalTables> locals_;
  std::string empPat_;
};

}  // namespace navro::providers
