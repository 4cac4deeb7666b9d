#include "Platform/Db/Setup.h"

#include "Platform/Db/Firebird/FirebirdConnection.h"
#include "Platform/Db/SqlText.h"

namespace navro::db {

namespace {

std::string PostgresIdentifier(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 63 && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) throw DbError("Nome de banco de dados inválido: " + name);
  return "\"" + name + "\"";
}

// The server's maintenance database, reached with the same credentials.
ConnectionParams MaintenanceParams(const ConnectionParams& params) {
  ConnectionParams admin = params;
  admin.database = "postgres";
  return admin;
}

void RequirePostgresBackend(const ConnectionParams& params) {
  if (params.backend != Backend::Postgres)
    throw DbError("Criação de banco de dados disponível só para Firebird e PostgreSQL.");
}

}  // namespace

void CreateDatabase(const ConnectionParams& params) {
  if (params.backend == Backend::Firebird) return firebird::CreateDatabase(params);
  RequirePostgresBackend(params);
  std::string name = PostgresIdentifier(params.database);
  auto conn = Connect(MaintenanceParams(params));
  conn->execute("CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
}

void DropDatabase(const ConnectionParams& params) {
  if (params.backend == Backend::Firebird) return firebird::DropDatabase(params);
  RequirePostgresBackend(params);
  std::string name = PostgresIdentifier(params.database);
  auto conn = Connect(MaintenanceParams(params));
  conn->execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

void RunScript(Connection& conn, std::string_view script) {
  SqlLexOptions lex;
  lex.postgresQuotes = conn.dialect() == Dialect::PG;
  std::vector<std::string> statements = SplitStatements(script, lex);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    try {
      conn.execute(statements[i]);
    } catch (const DbError& e) {
      throw DbError("Comando " + std::to_string(i + 1) + " do script: " + e.what(), e.connectionLost(),
                    e.duplicateKey());
    }
  }
}

}  // namespace navro::db
