#include "Platform/Db/Postgres/PostgresConnection.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "Platform/Db/Parameters.h"
#include "Platform/Db/Postgres/PostgresTypes.h"
#include "Platform/Db/StatementCache.h"

namespace navro::db::postgres {

namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Statements kept prepared per connection. Evicted ones are deallocated on
// the server at the next statement outside a transaction.
constexpr std::size_t kCachedStatements = 256;

// "prepared statement does not exist"
constexpr std::string_view kUndefinedStatement = "26000";

// A prepared statement that DDL has left unusable: the result columns it was
// planned with changed ("cached plan must not change result type", 0A000),
// or it is gone (DISCARD ALL, DEALLOCATE ALL).
bool IsStalePlan(std::string_view sqlstate) { return sqlstate == "0A000" || sqlstate == kUndefinedStatement; }

bool IsConnectionState(const char* sqlstate) {
  if (!sqlstate) return false;
  std::string_view s(sqlstate);
  return s.substr(0, 2) == "08" || s == "57P01" || s == "57P02" || s == "57P03";
}

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const ConnectionParams& params) : dialect_(params.dialect) {
    std::string port = params.port > 0 ? std::to_string(params.port) : std::string();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", "options",
                          "application_name", "connect_timeout", nullptr};
    const char* values[] = {params.host.empty() ? nullptr : params.host.c_str(),
                            port.empty() ? nullptr : port.c_str(),
                            params.database.c_str(),
                            params.user.empty() ? nullptr : params.user.c_str(),
                            params.password.empty() ? nullptr : params.password.c_str(),
                            "UTF8",
                            "-c DateStyle=ISO",
                            "NAVROServidorAPL",
                            "15",
                            nullptr};
    conn_ = PQconnectdbParams(keys, values, 0);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? TrimEnd(PQerrorMessage(conn_)) : "Sem memória para a conexão.";
      if (conn_) PQfinish(conn_);
      conn_ = nullptr;
      throw DbError(message, true);
    }
    // Server notices ("table does not exist, skipping") are not errors; libpq
    // would print them on stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    cancel_ = PQgetCancel(conn_);
  }

  ~PostgresConnection() override {
    if (cancel_) PQfreeCancel(cancel_);
    if (conn_) PQfinish(conn_);
  }

  Dialect dialect() const override { return dialect_; }

  DataSet open(const Query& q) override {
    DataSet rows;
    run(q, &rows);
    rows.first();
    return rows;
  }

  std::int64_t execute(const Query& q) override { return run(q, nullptr); }

  void startTransaction() override {
    if (inTx_) throw DbError("Já existe uma transação ativa nesta conexão.");
    command("BEGIN");
    inTx_ = true;
  }
  void startReadSnapshot() override {
    if (inTx_) throw DbError("Já existe uma transação ativa nesta conexão.");
    command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    inTx_ = true;
  }
  bool inTransaction() const override { return inTx_; }

  void commit() override {
    if (!inTx_) return;
    inTx_ = false;
    finishCommit(command("COMMIT"));
  }

  void commitRetaining() override {
    if (!inTx_) return;
    inTx_ = false;
    finishCommit(command("COMMIT"));
    command("BEGIN");
    inTx_ = true;
  }

  void rollback() override {
    if (!inTx_) return;
    inTx_ = false;
    command("ROLLBACK");
  }

  bool healthy() const override { return !lost_ && PQstatus(conn_) == CONNECTION_OK; }

  // PQcancel is the one libpq call meant for another thread; the running
  // statement fails with SQLSTATE 57014 and the session stays usable.
  void cancel() override {
    if (!cancel_) return;
    char message[256];
    PQcancel(cancel_, message, sizeof message);
  }

 private:
  // A COMMIT of a transaction that an earlier error aborted ends as ROLLBACK:
  // the work is lost, which the caller must hear about.
  static void finishCommit(const Result& r) {
    if (std::string_view(PQcmdStatus(r.get())) == "ROLLBACK")
      throw DbError("A transação foi desfeita por um erro anterior e não foi confirmada.");
  }

  DbError error(const PGresult* r) {
    std::string message;
    const char* sqlstate = nullptr;
    if (r) {
      const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
      const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
      sqlstate = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      if (primary) message = primary;
      if (detail) message += std::string("\n") + detail;
    }
    if (message.empty()) message = TrimEnd(PQerrorMessage(conn_));
    if (message.empty()) message = "Erro desconhecido do PostgreSQL.";
    bool lost = PQstatus(conn_) != CONNECTION_OK || IsConnectionState(sqlstate);
    if (lost) lost_ = true;
    lastSqlState_ = sqlstate ? sqlstate : "";
    bool duplicate = lastSqlState_ == "23505";
    return DbError(message, lost, duplicate);
  }

  Result command(const char* sql) {
    Result r(PQexec(conn_, sql));
    ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw error(r.get());
    return r;
  }

  // What the connection keeps for a statement with parameters: the name it
  // was prepared under and what the server described of it.
  struct Prepared {
    std::string name;                 // "navro_s<N>"
    std::vector<std::string> names;   // the parameter names of $1, $2, ...
    std::vector<Oid> types;           // the types the server gave $1, $2, ...
  };

  std::int64_t run(const Query& q, DataSet* rows) {
    if (q.sql.find('\0') != std::string::npos) throw DbError("Texto SQL inválido: contém um caractere nulo.");
    lastSqlState_.clear();
    if (q.params.empty()) {
      if (!PQsendQueryParams(conn_, q.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)) throw error(nullptr);
      return receive(q, rows);
    }
    if (!inTx_) releaseEvicted();
    bool fresh = false;
    try {
      return runPrepared(prepared(q.sql, fresh), q, rows);
    } catch (const DbError&) {
      // DDL since the statement was prepared can leave it unusable; it is
      // prepared again, and run again where that cannot repeat any work: not
      // inside a transaction, which the error has aborted anyway.
      if (!IsStalePlan(lastSqlState_)) throw;
      forget(q.sql, lastSqlState_ != kUndefinedStatement);
      if (fresh || inTx_) throw;
    }
    return runPrepared(prepared(q.sql, fresh), q, rows);
  }

  // The prepared statement of `sql`, prepared and described on first use
  // (then `fresh` is set).
  const Prepared& prepared(const std::string& sql, bool& fresh) {
    fresh = false;
    if (const Prepared* p = statements_.find(sql)) return *p;
    ConvertedSql converted = ConvertParameters(sql, PlaceholderStyle::Numbered);
    Prepared p{"navro_s" + std::to_string(++statementCount_), std::move(converted.names), {}};
    const int n = static_cast<int>(p.names.size());
    Result parsed(PQprepare(conn_, p.name.c_str(), converted.sql.c_str(), n, nullptr));
    if (!parsed || PQresultStatus(parsed.get()) != PGRES_COMMAND_OK) throw error(parsed.get());
    // The parameter types decide how each value is written (bytea as bytes,
    // booleans for bool parameters).
    Result described(PQdescribePrepared(conn_, p.name.c_str()));
    if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK) {
      DbError e = error(described.get());
      evicted_.push_back(p.name);
      throw e;
    }
    for (int i = 0; i < PQnparams(described.get()); ++i) p.types.push_back(PQparamtype(described.get(), i));
    fresh = true;
    return statements_.add(sql, std::move(p));
  }

  std::int64_t runPrepared(const Prepared& p, const Query& q, DataSet* rows) {
    std::vector<const Value*> values = OrderParameters(p.names, q);
    const std::size_t n = values.size();
    std::vector<std::string> texts(n);
    std::vector<const char*> pointers(n, nullptr);
    std::vector<int> lengths(n, 0), formats(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const Value& v = *values[i];
      if (IsNull(v)) continue;
      bool binary = false;
      texts[i] = ParameterText(v, i < p.types.size() ? p.types[i] : 0, binary, p.names[i]);
      pointers[i] = texts[i].c_str();
      lengths[i] = static_cast<int>(texts[i].size());
      formats[i] = binary ? 1 : 0;
    }
    if (!PQsendQueryPrepared(conn_, p.name.c_str(), static_cast<int>(n), pointers.data(), lengths.data(),
                             formats.data(), 0))
      throw error(nullptr);
    return receive(q, rows);
  }

  // Drops the statement of `sql` from the cache; its server side is released
  // later when `release` (it may still exist there).
  void forget(const std::string& sql, bool release) {
    statements_.erase(sql, [&](const Prepared& p) {
      if (release) evicted_.push_back(p.name);
    });
  }

  // Trims the cache and releases on the server the statements it no longer
  // keeps. Only outside a transaction: a DEALLOCATE that failed inside one
  // would abort the caller's work. A failure here loses nothing but server
  // memory until the connection closes, so only a lost connection is reported.
  void releaseEvicted() {
    statements_.trim([&](const Prepared& p) { evicted_.push_back(p.name); });
    if (evicted_.empty()) return;
    std::string sql;
    for (const auto& name : evicted_) sql += "DEALLOCATE " + name + ";";
    evicted_.clear();
    Result r(PQexec(conn_, sql.c_str()));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
      DbError e = error(r.get());
      if (e.connectionLost()) throw e;
    }
  }

  // Reads every result of the statement; keeps the rows in the paging window.
  std::int64_t receive(const Query& q, DataSet* rows) {
    if (rows && !PQsetSingleRowMode(conn_)) throw DbError("Não foi possível ler o resultado linha a linha.");
    std::int64_t affected = 0;
    std::int64_t seen = 0, kept = 0;
    const std::int64_t skip = q.skip > 0 ? q.skip : 0;
    bool described = false;
    std::optional<DbError> failure;
    std::vector<Oid> types;
    while (PGresult* raw = PQgetResult(conn_)) {
      Result r(raw);
      ExecStatusType st = PQresultStatus(raw);
      if (failure) continue;  // drain what is left
      if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
        if (rows && !described) {
          std::vector<Field> fields;
          for (int c = 0; c < PQnfields(raw); ++c) {
            fields.push_back(DescribeColumn(PQfname(raw, c), PQftype(raw, c), PQfmod(raw, c)));
            types.push_back(PQftype(raw, c));
          }
          *rows = DataSet(std::move(fields));
          described = true;
        }
        for (int t = 0; rows && t < PQntuples(raw); ++t, ++seen) {
          if (seen < skip || (q.maxRows >= 0 && kept >= q.maxRows)) continue;
          try {
            rows->appendRow(readRow(raw, t, *rows, types));
          } catch (const DbError& e) {
            failure = e;
            break;
          }
          ++kept;
        }
        if (st == PGRES_TUPLES_OK && !rows) affected = std::atoll(PQcmdTuples(raw));
      } else if (st == PGRES_COMMAND_OK) {
        affected = std::atoll(PQcmdTuples(raw));
      } else if (st == PGRES_EMPTY_QUERY) {
      } else {
        failure = error(raw);
      }
    }
    if (!failure && PQstatus(conn_) != CONNECTION_OK) failure = error(nullptr);
    if (failure) throw *failure;
    return affected;
  }

  static DataSet::Row readRow(const PGresult* r, int t, const DataSet& rows, const std::vector<Oid>& types) {
    DataSet::Row row;
    const auto& fields = rows.fields();
    row.reserve(fields.size());
    for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
      if (PQgetisnull(r, t, c)) {
        row.emplace_back();
        continue;
      }
      std::string_view text(PQgetvalue(r, t, c), static_cast<std::size_t>(PQgetlength(r, t, c)));
      row.push_back(ReadValue(fields[c].kind, types[c], text, fields[c].name));
    }
    return row;
  }

  Dialect dialect_;
  PGconn* conn_ = nullptr;
  StatementCache<Prepared> statements_{kCachedStatements};
  std::uint64_t statementCount_ = 0;       // names prepared statements uniquely
  std::vector<std::string> evicted_;       // prepared on the server, no longer cached
  std::string lastSqlState_;               // of the last failure
  bool inTx_ = false;
  bool lost_ = false;
  PGcancel* cancel_ = nullptr;  // for cancel() from another thread
};

}  // namespace

std::unique_ptr<Connection> Connect(const ConnectionParams& params) {
  return std::make_unique<PostgresConnection>(params);
}

}  // namespace navro::db::postgres
