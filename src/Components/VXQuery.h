#pragma once
// TVXQuery: a statement on a TVXDatabase, written in the component dialect
// (VXTranslate) with :NAME parameters.
//
// Every statement runs inside the database's transaction, started when none
// is open; nothing is committed here (TVXDatabase::Commit does). A failure is
// rolled back on FB and Ora before it is raised (db::DbError); on PG the
// transaction is left to the caller. Not thread-safe.
#include <chrono>
#include <functional>
#include <string>

#include "Components/VXDatabase.h"
#include "Platform/Db/Connection.h"
#include "Platform/Db/DataSet.h"

namespace navro::components {

class TVXQuery {
 public:
  // Waits between TryExecSQL attempts (1000 ms each).
  using Wait = std::function<void(std::chrono::milliseconds)>;

  // `database` must outlive the query; it may be set later with SetDatabase.
  explicit TVXQuery(TVXDatabase* database = nullptr);

  void SetDatabase(TVXDatabase* database) { database_ = database; }
  TVXDatabase* Database() const { return database_; }

  // The statement. Changing it keeps the parameters; Close() does not clear them.
  std::string SQL;
  // Binds :name (matched without regard to case); a second call replaces the value.
  void SetParam(const std::string& name, db::Value value);
  void ClearParams() { params_.clear(); }

  bool TempoLimite = true;    // statements get TimeLimitMs() (kept, see TVXDatabase)
  bool TimeOutOpen = false;   // Open keeps the time limit (never on PG)
  bool BloqueiaDelete = true; // Delete() leaves the current row in place
  bool AutoTransacao = true;

  // A SELECT (the first six characters, upper-cased, hold none of UPDATE,
  // INSERT, DELETE) opens Rows(); anything else runs as ExecSQL. Throws
  // db::DbError "Erro VXQuery.Open: " + message.
  void Open();
  // Runs the statement; returns the affected row count. Throws db::DbError
  // with the database's message, or "ERRO PROVÁVEL DE DEADLOCK :\r\n\r\n" +
  // SQL when the message holds "TIMEOUT EXPIRED"; the failure is written to
  // the SQL log as "ExecSQL (message): SQL".
  std::int64_t ExecSQL();
  // Up to 4 attempts, waiting 1000 ms before each but the first, while the
  // failure holds "TIMEOUT EXPIRED" or "DEADLOCK"; any other failure is
  // raised at once. The raised failure is logged as
  // "TryExecSQL (Tentativa: n) (message): SQL" and thrown as db::DbError.
  std::int64_t TryExecSQL();
  // Forgets the rows.
  void Close();
  bool Active() const { return active_; }

  // The rows of the last Open. Requires Active().
  db::DataSet& Rows() { return rows_; }
  // Deletes the current row of Rows() unless BloqueiaDelete.
  void Delete();

  // The statement as last translated (the translation runs again only when
  // SQL differs, ignoring case, from the text it was made from).
  const std::string& SQLAnterior() const { return sqlAnterior_; }
  // The time limit the statements get now, 0 for none.
  int TimeLimitMs() const { return timeLimitMs_; }

  // For tests: replaces the wait between TryExecSQL attempts.
  void SetWait(Wait wait) { wait_ = std::move(wait); }

 private:
  TVXDatabase& Db();
  const std::string& Translated();
  db::Query Statement();
  std::vector<std::string> ColumnsOf(const std::string& table);
  void RollbackOnFailure();
  void Log(const std::string& line);
  void ApplyDataTypeRules();

  TVXDatabase* database_;
  std::vector<std::pair<std::string, db::Value>> params_;
  db::DataSet rows_;
  bool active_ = false;
  bool fbCarregado_ = false;
  int timeLimitMs_ = 0;
  std::string sqlOriginal_;  // the text sqlAnterior_ was translated from
  std::string sqlAnterior_;
  Wait wait_;
};

}  // namespace navro::components
