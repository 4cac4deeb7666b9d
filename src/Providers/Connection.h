#pragma once
// TProviderConnection: the base of every service object. It borrows one ERP
// database connection for the object's life (one request) and holds the SQL
// helpers all services share: per-company table names, the union over all
// companies, paging, INSERT generation, company parameters, next numbers and
// the audit log.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Pool.h"

namespace navro::providers {

enum class TClienteSource { csDefault, csNAVROGestao };
enum class TOperacaoLog { oplInclusao, oplAlteracao, oplExclusao, oplMovimentacao };

// Throws std::invalid_argument with a clear message unless `text` is a plain
// SQL identifier (letters, digits, "_", "$"; not empty). Values from outside
// that become part of a table or column name go through this first.
void CheckIdentifier(std::string_view text, std::string_view what);

class TProviderConnection {
 public:
  // Borrows the connection and loads the local-table list from ARQLOCAL.
  // Throws when VX.ini is missing or the database cannot be reached.
  TProviderConnection();
  // The same on given connection settings and default company (tools and tests).
  TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat);
  virtual ~TProviderConnection() = default;
  TProviderConnection(const TProviderConnection&) = delete;
  TProviderConnection& operator=(const TProviderConnection&) = delete;

  db::Connection& Connection() { return *FDConnection; }
  db::Dialect Driver() const { return FDConnection->dialect(); }

  // Physical name of a logical table for a company ("CADCOR", "001" → "CADCOR_001");
  // tables listed in ARQLOCAL keep their one fixed name.
  std::string DBLocal(std::string_view tab, std::string_view emp) const;
  // Replaces each "{NAME}" placeholder by the physical table name and "{}" by the company code.
  std::string DBLocal_SQL(std::string value, std::string_view empBase, std::string_view empPat) const;
  // The SQL text once per company of the user, joined with UNION ALL.
  std::string UnionTodasEmpresas(std::string_view sql, std::string_view usuario, std::string_view tabBase,
                                 bool bEmpresaAtiva);

  // The house dialect made fit for `driverName` ("FB", "PG", "Ora"; empty: this connection's).
  std::string PrepareSQL(std::string_view sql, std::string_view driverName = "") const;
  static std::string HoraSQL(const db::DateTime& hora, bool bTimestamp);

  // "INSERT INTO t (cols...) VALUES (:cols...)" for every column of `table`.
  std::string CreateInsert(std::string_view table);
  // Runs the CreateInsert statement with the current row of `row` (fields by name).
  void InsertRow(std::string_view table, const db::DataSet& row);
  // The VALOR of a company parameter of EMP_PARAM.
  std::string BuscarParametro(std::string_view tipo, int codigo, std::string_view empresa);
  // The next free code of column `campo` of table `tab`, zero-padded to the
  // counter's size. Never hands the same number to two callers.
  std::string ProximoERP(std::string_view empresa, std::string_view tab, std::string_view campo, int tamanho);
  // One row of the audit log LOG, then a commit retaining of this connection.
  void GerarLogERP(std::string_view tela, std::string_view acao, TOperacaoLog operacao, std::string_view chave,
                   std::string_view usuario, std::string_view empresa);

  // Paging from query-string texts (page 1 and 300 rows when not numbers).
  void SetPagina(std::string_view value);
  void SetOffset(std::string_view value);
  int Pagina() const { return FPagina; }
  int Offset() const { return FOffset; }

  void SetClienteSourceStr(std::string_view value);
  TClienteSource ClienteSource() const { return FClientSource; }
  const std::string& EmpPat() const { return FEmpPat; }
  const std::vector<std::pair<std::string, std::string>>& ArqLocal() const { return FLArqLocal; }

  // Runs a prepared statement: all rows, or the current page.
  db::DataSet Open(const std::string& sql);
  db::DataSet OpenPaged(const std::string& sql);
  std::int64_t Execute(const db::Query& query);

 protected:
  db::PooledConnection FDConnection;

 private:
  void LoadArqLocal();
  // The physical name when the logical name is listed in ARQLOCAL.
  const std::string* FindLocal(std::string_view logical) const;

  std::vector<std::pair<std::string, std::string>> FLArqLocal;  // key = logical name, value = physical name
  std::string FEmpPat;
  TClienteSource FClientSource = TClienteSource::csDefault;
  int FPagina = 1;
  int FOffset = 300;
  db::ConnectionParams FParams;
  db::PoolOptions FPoolOptions;
};

}  // namespace navro::providers
