#include "Providers/ConfigConnection.h"

#include <utility>

#include "Providers/ConnectionSettings.h"
#include "Providers/PrepareSQL.h"
#include "Providers/RequestScope.h"

namespace navro::providers {

TConfigConnection::TConfigConnection(db::ConnectionParams params, db::PoolOptions pool)
    : FParams(std::move(params)), FPool(pool) {}

TConfigConnection::~TConfigConnection() {
  try {
    if (FConnection && !FJoinedTransaction && FConnection->inTransaction()) FConnection->rollback();
  } catch (...) {
    // A connection that cannot roll back is broken; the pool discards it.
  }
}

const db::ConnectionParams& TConfigConnection::Settings() const {
  if (!FParams) {
    FParams = ConfiguradorConnectionParams();
    FPool = ConfiguradorPoolOptions();
  }
  return *FParams;
}

db::Connection& TConfigConnection::Connection() {
  if (FConnection) return *FConnection;
  const db::ConnectionParams& params = Settings();
  if (TRequestScope* scope = TRequestScope::Current()) {
    FConnection = &scope->ConnectionFor(params, FPool);
  } else {
    FOwnConnection = db::Acquire(params, FPool);
    FConnection = &*FOwnConnection;
  }
  FJoinedTransaction = FConnection->inTransaction();
  return *FConnection;
}

db::DataSet TConfigConnection::Open(const std::string& sql, const SqlParams& params) {
  return OpenMatching(Connection(), params.Bind(sql));
}

std::int64_t TConfigConnection::Execute(const std::string& sql, const SqlParams& params) {
  return Connection().execute(params.Bind(sql));
}

std::int64_t TConfigConnection::Execute(const db::Query& query) { return Connection().execute(query); }

std::string TConfigConnection::PrepareSQL(std::string_view sql) const {
  return providers::PrepareSQL(sql, Driver());
}

}  // namespace navro::providers
