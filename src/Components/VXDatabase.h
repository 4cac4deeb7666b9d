#pragma once
// TVXDatabase: a database connection set up from a few plain properties, with
// transactions that start by themselves and end only when asked.
//
// Either it owns a connection (SetConnected(true) opens one from the
// properties) or it borrows one the caller keeps open (the request's ERP
// connection). Not thread-safe: one user at a time.
#include <memory>
#include <optional>
#include <string>

#include "Platform/Db/Connection.h"

namespace navro::components {

// Computer name and local address, kept while GravaLog is on.
struct TVXGravaLog {
  std::string NmMaquina;
  std::string NrIP;
};

class TVXDatabase {
 public:
  // Driver "FB", "PG" or "Ora" (any case); throws std::invalid_argument for
  // any other. GravaLog off, Port 0, not connected.
  explicit TVXDatabase(std::string_view driver = "FB");
  // Borrows `connection`, which must outlive this object: connected at once,
  // with the connection's own dialect. Disconnecting only lets it go.
  explicit TVXDatabase(db::Connection& connection);
  // Disconnects (see SetConnected).
  ~TVXDatabase();
  TVXDatabase(const TVXDatabase&) = delete;
  TVXDatabase& operator=(const TVXDatabase&) = delete;

  db::Dialect Driver() const { return driver_; }
  const char* DriverName() const { return db::DialectName(driver_); }

  // "host:path" sets HostName to the part before the first ":" and Database
  // to the trimmed rest; a name without ":" (or blank) is the whole Database
  // and empties HostName.
  void SetDatabaseName(const std::string& name);
  const std::string& DatabaseName() const { return databaseName_; }

  std::string HostName, Database, User, Password;
  int Port = 0;
  // The user name written into SQL log lines.
  std::string NmUsuario;

  // On: DadosGravaLog() holds this computer's name and address; off: none.
  void SetGravaLog(bool on);
  bool GravaLog() const { return dadosGravaLog_.has_value(); }
  const std::optional<TVXGravaLog>& DadosGravaLog() const { return dadosGravaLog_; }

  // true: opens a connection from the properties (Firebird without a host is
  // the embedded engine; Ora goes through ODBC as the server's own
  // configuration does, Database then being "host:port/service"). Throws
  // db::DbError. false: switches GravaLog off, rolls back a transaction this
  // object started and closes an owned connection (a borrowed one is let go).
  void SetConnected(bool connected);
  bool Connected() const { return connection_ != nullptr; }

  // Disconnects, copies driver, DatabaseName, Database, HostName, Port, User
  // and Password from `parent` and connects. Throws std::runtime_error
  // "Conexão pai não existe." without a parent, and "Erro ao abrir a base \r"
  // + message when the connection fails.
  void GetDatabase(const TVXDatabase* parent);

  // The open connection. Requires Connected().
  db::Connection& Connection();

  // Starts a transaction when none is open (statements call it before they run).
  void StartTransaction();
  bool InTransaction() const;
  void Commit();
  // Commits and keeps a transaction going.
  void CommitRetaining();
  void Rollback();

  // The statement time limit in milliseconds that queries with a time limit
  // get: 30000 on FB, 60000 elsewhere. Our connections have no per-statement
  // limit; the Firebird driver waits at most 60 s for a lock.
  int TimeLimitMs() const { return driver_ == db::Dialect::FB ? 30000 : 60000; }

 private:
  db::Dialect driver_;
  std::string databaseName_;
  std::optional<TVXGravaLog> dadosGravaLog_;
  std::unique_ptr<db::Connection> owned_;
  db::Connection* connection_ = nullptr;
  bool startedTransaction_ = false;  // the open transaction is ours to end
};

}  // namespace navro::components
