#include "Providers/Connection.h"

#include "Providers/CompanyParameters.h"
#include "Providers/ConnectionSettings.h"
#include "Providers/NextNumber.h"
#include "Providers/PrepareSQL.h"
#include "Providers/RequestScope.h"
#include "Utils/Ini.h"

namespace navro::providers {

TProviderConnection::Attached TProviderConnection::Attach(const db::ConnectionParams& params,
                                                          const db::PoolOptions& pool) {
  Attached a;
  if (TRequestScope* scope = TRequestScope::Current()) {
    a.connection = &scope->ConnectionFor(params, pool);
    a.locals = scope->LocalTablesFor(params, pool);
  } else {
    a.own = db::Acquire(params, pool);
    a.connection = &*a.own;
    a.locals = TLocalTables::Load(*a.connection);
  }
  return a;
}

TProviderConnection::TProviderConnection()
    : TProviderConnection(ErpConnectionParams(), ErpPoolOptions(), utils::LerIni("Servico2", "Empresa", "001")) {}

TProviderConnection::TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat)
    : TProviderConnection(params, pool, std::move(empPat), Attach(params, pool)) {}

TProviderConnection::TProviderConnection(db::ConnectionParams params, db::PoolOptions pool, std::string empPat,
                                         Attached attached)
    : FParams(std::move(params)),
      FPoolOptions(pool),
      FOwnConnection(std::move(attached.own)),
      FJoinedTransaction(attached.connection->inTransaction()),
      FDConnection(attached.connection),
      FTables(std::move(attached.locals), std::move(empPat)) {}

TProviderConnection::~TProviderConnection() {
  try {
    if (!FJoinedTransaction && FDConnection->inTransaction()) FDConnection->rollback();
  } catch (...) {
    // A connection that cannot roll back is broken; the pool discards it.
  }
}

db::DataSet TProviderConnection::Open(const std::string& sql, const SqlParams& params) {
  return OpenMatching(*FDConnection, params.Bind(sql));
}

db::DataSet TProviderConnection::OpenPaged(const std::string& sql, const SqlParams& params) {
  db::Query q = params.Bind(sql);
  FPaging.Apply(q);
  return OpenMatching(*FDConnection, q);
}

std::int64_t TProviderConnection::Execute(const std::string& sql, const SqlParams& params) {
  return FDConnection->execute(params.Bind(sql));
}

std::int64_t TProviderConnection::Execute(const db::Query& query) { return FDConnection->execute(query); }

std::string TProviderConnection::UnionTodasEmpresas(std::string_view sql, std::string_view usuario,
                                                    std::string_view tabBase, bool bEmpresaAtiva) {
  return FTables.UnionTodasEmpresas(*FDConnection, sql, usuario, tabBase, bEmpresaAtiva);
}

std::string TProviderConnection::PrepareSQL(std::string_view sql, std::string_view driverName) const {
  return providers::PrepareSQL(sql, driverName.empty() ? Driver() : DialectFromDriverName(driverName));
}

std::string TProviderConnection::HoraSQL(const db::DateTime& hora, bool bTimestamp) {
  return providers::HoraSQL(hora, bTimestamp);
}

std::string TProviderConnection::CreateInsert(std::string_view table) {
  return FInserts.Statement(*FDConnection, std::string(table));
}

const std::vector<db::Field>& TProviderConnection::TableColumns(const std::string& table) {
  return FInserts.Columns(*FDConnection, table);
}

void TProviderConnection::InsertRow(std::string_view table, const db::DataSet& row) {
  FInserts.InsertRow(*FDConnection, std::string(table), row);
}

std::string TProviderConnection::BuscarParametro(std::string_view tipo, int codigo, std::string_view empresa) {
  return CompanyParameter(*FDConnection, tipo, codigo, empresa, EmpPat());
}

std::string TProviderConnection::ProximoERP(std::string_view empresa, std::string_view tab, std::string_view campo,
                                            int tamanho) {
  return NextFreeCode(FParams, FPoolOptions, FTables, empresa, tab, campo, tamanho);
}

void TProviderConnection::GerarLogERP(std::string_view tela, std::string_view acao, TOperacaoLog operacao,
                                      std::string_view chave, std::string_view usuario, std::string_view empresa) {
  WriteAuditRow(*FDConnection, tela, acao, operacao, chave, usuario, empresa);
}

void TProviderConnection::SetClienteSourceStr(std::string_view value) {
  FClientSource = value == "navro-gestao" ? TClienteSource::csNAVROGestao : TClienteSource::csDefault;
}

}  // namespace navro::providers
