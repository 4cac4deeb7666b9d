#pragma once
// TConfigConnection: a service object's connection to the sales-force
// configurator database (Configurador\Config.ini beside the executable), the
// second database of the services that own one as their member `FDConfig`:
//
//   class TServiceSFA : public TProviderConnection {
//     TConfigConnection FDConfig;  // connects on first use
//   };
//
// It offers the statement kit of TProviderConnection for that database. The
// configurator's tables have literal names: there is no DBLocal here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Pool.h"
#include "Providers/SqlParams.h"

namespace navro::providers {

class TConfigConnection {
 public:
  // Nothing is read or connected yet: the first statement (or Connection())
  // reads Config.ini and borrows the connection. Inside a request that is the
  // request's configurator connection (TRequestScope: one per request, given
  // back at its end); outside one, a connection of this object's own.
  TConfigConnection() = default;
  // Fixed settings instead of Config.ini (tools and tests).
  TConfigConnection(db::ConnectionParams params, db::PoolOptions pool);
  // Rolls back a transaction this object opened and left open; one that was
  // already open when it connected belongs to whoever opened it.
  ~TConfigConnection();
  TConfigConnection(const TConfigConnection&) = delete;
  TConfigConnection& operator=(const TConfigConnection&) = delete;

  // The connection, made on first use. Throws std::runtime_error "Arquivo .ini
  // do configurador não encontrado." when Config.ini is missing (the log gets
  // "ERRO - Arquivo .ini do configurador não encontrado."), db::DbError when
  // the database cannot be reached; a later call tries again.
  db::Connection& Connection();
  // The configurator's database kind (may differ from the ERP's), from the
  // settings alone; throws like Connection() when Config.ini is missing.
  db::Dialect Driver() const { return Settings().dialect; }

  // Statements: `sql` as it goes to the database (pass house-dialect text
  // through PrepareSQL first), with the values of `params` bound. A bound
  // value the column cannot hold matches no row.
  db::DataSet Open(const std::string& sql, const SqlParams& params = {});
  std::int64_t Execute(const std::string& sql, const SqlParams& params);
  std::int64_t Execute(const db::Query& query);

  // The house dialect made fit for Driver().
  std::string PrepareSQL(std::string_view sql) const;

 private:
  // The settings given, or those of Config.ini read on first need.
  const db::ConnectionParams& Settings() const;

  mutable std::optional<db::ConnectionParams> FParams;
  mutable db::PoolOptions FPool;
  db::PooledConnection FOwnConnection;  // empty when the request scope lends the connection
  db::Connection* FConnection = nullptr;
  bool FJoinedTransaction = false;
};

}  // namespace navro::providers
