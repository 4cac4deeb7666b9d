#include "Components/VXDatabase.h"

#include <stdexcept>

#include "Components/VXSqlLog.h"
#include "Providers/PrepareSQL.h"
#include "Utils/Text.h"

namespace navro::components {

TVXDatabase::TVXDatabase(std::string_view driver) : driver_(providers::DialectFromDriverName(driver)) {}

TVXDatabase::TVXDatabase(db::Connection& connection) : driver_(connection.dialect()), connection_(&connection) {}

TVXDatabase::~TVXDatabase() {
  try {
    SetConnected(false);
  } catch (...) {
    // A failed rollback on the way out leaves the connection to be closed.
  }
}

void TVXDatabase::SetDatabaseName(const std::string& name) {
  databaseName_ = name;
  const std::size_t colon = name.find(':');
  if (!utils::Trim(name).empty() && colon != std::string::npos) {
    HostName = name.substr(0, colon);
    Database = utils::Trim(name.substr(colon + 1));
  } else {
    Database = name;
    HostName.clear();
  }
}

void TVXDatabase::SetGravaLog(bool on) {
  if (!on) {
    dadosGravaLog_.reset();
    return;
  }
  dadosGravaLog_ = TVXGravaLog{ComputerName(), LocalIP()};
}

void TVXDatabase::SetConnected(bool connected) {
  if (connected == Connected()) return;
  if (!connected) {
    SetGravaLog(false);
    db::Connection* conn = connection_;
    const bool ours = startedTransaction_;
    connection_ = nullptr;
    startedTransaction_ = false;
    std::unique_ptr<db::Connection> owned = std::move(owned_);
    if (ours && conn->inTransaction()) conn->rollback();
    return;
  }
  db::ConnectionParams p;
  p.dialect = driver_;
  p.host = utils::Trim(HostName);
  p.database = utils::Trim(Database);
  p.user = utils::Trim(User);
  p.password = utils::Trim(Password);
  p.port = Port;
  switch (driver_) {
    case db::Dialect::FB: p.backend = db::Backend::Firebird; break;
    case db::Dialect::PG: p.backend = db::Backend::Postgres; break;
    case db::Dialect::Ora:
      p.backend = db::Backend::Odbc;
      p.odbcDriver = "Oracle 19 ODBC driver";
      break;
  }
  owned_ = db::Connect(p);
  connection_ = owned_.get();
}

void TVXDatabase::GetDatabase(const TVXDatabase* parent) {
  if (!parent) throw std::runtime_error("Conexão pai não existe.");
  SetConnected(false);
  driver_ = parent->driver_;
  databaseName_ = parent->databaseName_;
  Database = parent->Database;
  HostName = parent->HostName;
  Port = parent->Port;
  User = parent->User;
  Password = parent->Password;
  try {
    SetConnected(true);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro ao abrir a base \r") + e.what());
  }
}

db::Connection& TVXDatabase::Connection() {
  if (!connection_) throw db::DbError("TVXDatabase: not connected");
  return *connection_;
}

void TVXDatabase::StartTransaction() {
  db::Connection& conn = Connection();
  if (conn.inTransaction()) return;
  conn.startTransaction();
  startedTransaction_ = true;
}

bool TVXDatabase::InTransaction() const { return connection_ && connection_->inTransaction(); }

void TVXDatabase::Commit() {
  Connection().commit();
  startedTransaction_ = false;
}

void TVXDatabase::CommitRetaining() { Connection().commitRetaining(); }

void TVXDatabase::Rollback() {
  if (!InTransaction()) return;
  Connection().rollback();
  startedTransaction_ = false;
}

}  // namespace navro::components
