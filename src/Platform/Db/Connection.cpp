/*
 * Maps the dialect and backend enums to their names, builds the pool key from the connection
 * parameters, and hands Connect to the driver that the backend names.
 */
#include "Platform/Db/Connection.h"

#include "Platform/Db/Firebird/FirebirdConnection.h"
#include "Platform/Db/Odbc/OdbcConnection.h"
#include "Platform/Db/Postgres/PostgresConnection.h"

namespace navro::db {

const char* DialectName(Dialect d) {
  switch (d) {
    case Dialect::FB: return "FB";
    case Dialect::PG: return "PG";
    case Dialect::Ora: return "Ora";
  }
  // Reached only for a value outside the enum's members; it falls back to the first dialect's
  // name.
  return "FB";
}

namespace {
const char* BackendName(Backend b) {
  switch (b) {
    case Backend::Firebird: return "Firebird";
    case Backend::Postgres: return "Postgres";
    case Backend::Odbc: return "Odbc";
  }
  return "?";
}
}  // namespace

std::string ConnectionParams::key() const {
  // "|" separates the parts; a part that holds "|" cannot make two identities meet
  // because the lengths are part of the key too.
  std::string k = std::string(DialectName(dialect)) + "|" + BackendName(backend);
  // Each part becomes length, colon, text: host "db" with an empty user adds "|2:db|0:". The
  // password is never part of the key.
  for (const std::string* part : {&host, &user, &database, &odbcDriver, &poolName})
    k += "|" + std::to_string(part->size()) + ":" + *part;
  k += "|" + std::to_string(port);
  return k;
}

std::unique_ptr<Connection> Connect(const ConnectionParams& params) {
  switch (params.backend) {
    case Backend::Firebird: return firebird::Connect(params);
    case Backend::Postgres: return postgres::Connect(params);
    case Backend::Odbc: return odbc::Connect(params);
  }
  // Reached only for a backend value outside the enum.
  throw DbError("Tipo de conexão desconhecido.");
}

}  // namespace navro::db
