#include "Components/VXQuery.h"

#include <thread>

#include "Components/VXDataTypes.h"
#include "Components/VXSqlLog.h"
#include "Components/VXTranslate.h"
#include "Utils/Text.h"

namespace navro::components {

namespace {

constexpr int kAttempts = 4;
constexpr std::chrono::milliseconds kRetryWait{1000};

bool IsTimeout(const std::string& message) { return utils::ContainsNoCase(message, "TIMEOUT EXPIRED"); }
bool IsRetryable(const std::string& message) {
  return IsTimeout(message) || utils::ContainsNoCase(message, "DEADLOCK");
}

}  // namespace

TVXQuery::TVXQuery(TVXDatabase* database)
    : database_(database), wait_([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }) {}

void TVXQuery::SetParam(const std::string& name, db::Value value) {
  for (auto& [n, v] : params_)
    if (utils::EqualsNoCase(n, name)) {
      v = std::move(value);
      return;
    }
  params_.emplace_back(name, std::move(value));
}

TVXDatabase& TVXQuery::Db() {
  if (!database_) throw db::DbError("TVXQuery: no database");
  return *database_;
}

std::vector<std::string> TVXQuery::ColumnsOf(const std::string& table) {
  db::Query q(
      "SELECT T.COLUMN_NAME AS NmCampo FROM USER_TAB_COLUMNS t\n"
      "WHERE t.TABLE_NAME = :TABELA\n"
      "AND Ltrim(Rtrim(T.DATA_TYPE)) NOT IN ('BLOB', 'CLOB')\n"
      "ORDER BY T.COLUMN_ID");
  q.bind("TABELA", table);
  db::DataSet rows = Db().Connection().open(q);
  std::vector<std::string> names;
  for (const auto& row : rows.rows())
    if (const auto* name = std::get_if<std::string>(&row.at(0))) names.push_back(*name);
  return names;
}

const std::string& TVXQuery::Translated() {
  if (sqlAnterior_.empty() || !utils::EqualsNoCase(SQL, sqlOriginal_)) {
    std::string translated =
        VXTranslate(SQL, Db().Driver(), [this](const std::string& table) { return ColumnsOf(table); });
    sqlOriginal_ = SQL;
    sqlAnterior_ = std::move(translated);
  }
  return sqlAnterior_;
}

db::Query TVXQuery::Statement() {
  db::Query q(Translated());
  q.params = params_;
  return q;
}

void TVXQuery::RollbackOnFailure() {
  if (Db().Driver() == db::Dialect::PG) return;
  try {
    Db().Rollback();
  } catch (...) {
    // The statement's own failure is what the caller gets.
  }
}

void TVXQuery::Log(const std::string& line) { GravarLogSQL(Db().NmUsuario, line, {Db().Password}); }

void TVXQuery::ApplyDataTypeRules() {
  for (db::Field& f : rows_.fields()) {
    const db::FieldKind delivered = DeliveredKind(Db().Driver(), SourceColumn{f.kind, f.size});
    if (SameValues(f.kind, delivered)) f.kind = delivered;
  }
}

void TVXQuery::Open() {
  TVXDatabase& database = Db();
  timeLimitMs_ = (!TimeOutOpen || database.Driver() == db::Dialect::PG || !TempoLimite) ? 0 : database.TimeLimitMs();
  const std::string head = utils::UpperCase(SQL.substr(0, 6));
  const bool changesRows = head.find("UPDATE") != std::string::npos || head.find("INSERT") != std::string::npos ||
                           head.find("DELETE") != std::string::npos;
  try {
    if (changesRows) {
      ExecSQL();
      return;
    }
    db::Query q = Statement();
    if (AutoTransacao) database.StartTransaction();
    rows_ = database.Connection().open(q);
    ApplyDataTypeRules();
    rows_.first();
    active_ = true;
    fbCarregado_ = true;
  } catch (const std::exception& e) {
    RollbackOnFailure();
    throw db::DbError(std::string("Erro VXQuery.Open: ") + e.what());
  }
}

std::int64_t TVXQuery::ExecSQL() {
  TVXDatabase& database = Db();
  const db::Query q = Statement();
  timeLimitMs_ = TempoLimite ? database.TimeLimitMs() : 0;
  try {
    database.StartTransaction();  // also on PG: the database never commits by itself
    return database.Connection().execute(q);
  } catch (const std::exception& e) {
    const std::string message = e.what();
    RollbackOnFailure();
    Log("ExecSQL (" + message + "): " + q.sql);
    if (IsTimeout(message)) throw db::DbError("ERRO PROVÁVEL DE DEADLOCK :\r\n\r\n" + q.sql);
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);  // callers tell a duplicate key by its mark
    throw db::DbError(message, false, dbError && dbError->duplicateKey());
  }
}

std::int64_t TVXQuery::TryExecSQL() {
  TVXDatabase& database = Db();
  const db::Query q = Statement();
  timeLimitMs_ = TempoLimite ? database.TimeLimitMs() : 0;
  for (int attempt = 1;; ++attempt) {
    if (attempt > 1) wait_(kRetryWait);
    try {
      database.StartTransaction();  // also on PG: the database never commits by itself
      return database.Connection().execute(q);
    } catch (const std::exception& e) {
      const std::string message = e.what();
      if (IsRetryable(message) && attempt < kAttempts) continue;
      Log("TryExecSQL (Tentativa: " + std::to_string(attempt) + ") (" + message + "): " + q.sql);
      throw db::DbError(message);
    }
  }
}

void TVXQuery::Close() {
  rows_ = db::DataSet();
  active_ = false;
}

void TVXQuery::Delete() {
  if (BloqueiaDelete || !active_ || rows_.eof()) return;
  rows_.deleteCurrent();
}

}  // namespace navro::components
