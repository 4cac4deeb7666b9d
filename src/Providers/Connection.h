#pragma once
// TProviderConnection: the base of every service object. It works on the
// request's ERP database connection and holds the SQL kit all services share:
// statements in the house dialect with bound values, per-company table names
// and the union over companies, paging, INSERTs from a table's columns,
// company parameters, next numbers and the audit log. Each concern lives in
// its own file; the methods here are the names the services call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Pool.h"
#include "Providers/AuditLog.h"
#include "Providers/CompanyTables.h"
#include "Providers/Paging.h"
#include "Providers/RequestScope.h"
#include "Providers/SqlParams.h"
#include "Providers/TableInsert.h"

namespace navro::providers {

enum class TClienteSource { csDefault, csNAVROGestao };

class TProviderConnection {
 public:
  // The ERP database of VX.ini: the request's connection and local-table list
  // when a request scope is open on this thread, else a borrowed connection
  // of its own. Throws when VX.ini is missing or the database cannot be reached.
  TProviderConnection();
  // The same on given connection settings and default company (tools and tests).
  TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat);
  // Rolls back a transaction this object left open: the next service object
  // of the request may share the connection. A transaction that was already
  // open when this object was made belongs to the object that opened it (an
  // object made inside another's write joins that write) and is left alone.
  virtual ~TProviderConnection();
  TProviderConnection(const TProviderConnection&) = delete;
  TProviderConnection& operator=(const TProviderConnection&) = delete;

  db::Connection& Connection() { return *FDConnection; }
  db::Dialect Driver() const { return FDConnection->dialect(); }

  // Statements: `sql` as it goes to the database (callers pass house-dialect
  // text through PrepareSQL first), with the values of `params` bound.
  // A query whose bound value the customer's column cannot hold (a text code
  // against a numeric column) finds no row, as it would against a text column.
  db::DataSet Open(const std::string& sql, const SqlParams& params = {});
  // The current page only (see SetPagina, SetOffset).
  db::DataSet OpenPaged(const std::string& sql, const SqlParams& params = {});
  std::int64_t Execute(const std::string& sql, const SqlParams& params);
  std::int64_t Execute(const db::Query& query);

  // Company tables (CompanyTables.h).
  std::string DBLocal(std::string_view tab, std::string_view emp) const { return FTables.DBLocal(tab, emp); }
  std::string DBLocal_SQL(std::string value, std::string_view empBase, std::string_view empPat) const {
    return FTables.DBLocal_SQL(std::move(value), empBase, empPat);
  }
  std::string UnionTodasEmpresas(std::string_view sql, std::string_view usuario, std::string_view tabBase,
                                 bool bEmpresaAtiva);

  // The house dialect made fit for `driverName` ("FB", "PG", "Ora"; empty: this connection's).
  std::string PrepareSQL(std::string_view sql, std::string_view driverName = "") const;
  static std::string HoraSQL(const db::DateTime& hora, bool bTimestamp);

  // INSERT for every column of `table`, the columns read once per object (TableInsert.h).
  std::string CreateInsert(std::string_view table);
  const std::vector<db::Field>& TableColumns(const std::string& table);
  // Inserts the current row of `row` (fields by column name) into `table`.
  void InsertRow(std::string_view table, const db::DataSet& row);

  // The VALOR of a company parameter of EMP_PARAM (CompanyParameters.h).
  std::string BuscarParametro(std::string_view tipo, int codigo, std::string_view empresa);
  // The next free code of column `campo` of table `tab` (NextNumber.h).
  std::string ProximoERP(std::string_view empresa, std::string_view tab, std::string_view campo, int tamanho);
  // One audit-log row; joins the open transaction, if any (AuditLog.h).
  void GerarLogERP(std::string_view tela, std::string_view acao, TOperacaoLog operacao, std::string_view chave,
                   std::string_view usuario, std::string_view empresa);

  // Paging from query-string texts (page 1 and 300 rows when not numbers).
  void SetPagina(std::string_view value) { FPaging.SetPagina(value); }
  void SetOffset(std::string_view value) { FPaging.SetOffset(value); }
  int Pagina() const { return FPaging.pagina; }
  int Offset() const { return FPaging.offset; }

  // `compute()` once per request and database for `key` (TRequestScope::Remember);
  // outside a request, every call computes.
  template <class T>
  T RequestMemo(const std::string& key, const std::function<T()>& compute) {
    if (TRequestScope* scope = TRequestScope::Current()) return scope->Remember<T>(FParams.key() + "|" + key, compute);
    return compute();
  }

  void SetClienteSourceStr(std::string_view value);
  TClienteSource ClienteSource() const { return FClientSource; }
  const std::string& EmpPat() const { return FTables.EmpPat(); }
  const TLocalTables::Entries& ArqLocal() const { return FTables.Locals().entries(); }

 private:
  // The connection and local tables of the request, or borrowed for this object.
  struct Attached {
    db::PooledConnection own;  // empty when the request scope lends the connection
    db::Connection* connection = nullptr;
    std::shared_ptr<const TLocalTables> locals;
  };
  static Attached Attach(const db::ConnectionParams& params, const db::PoolOptions& pool);
  TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat, Attached attached);

  db::ConnectionParams FParams;
  db::PoolOptions FPoolOptions;
  db::PooledConnection FOwnConnection;
  bool FJoinedTransaction = false;  // the connection was in a transaction when this object was made

 protected:
  db::Connection* FDConnection;

 private:
  TCompanyTables FTables;
  TTableInserts FInserts;
  Paging FPaging;
  TClienteSource FClientSource = TClienteSource::csDefault;
};

}  // namespace navro::providers
