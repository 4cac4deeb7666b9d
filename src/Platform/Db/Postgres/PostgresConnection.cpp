#include "Platform/Db/Postgres/PostgresConnection.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "Platform/Db/Parameters.h"
#include "Platform/Db/Postgres/PostgresTypes.h"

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
  }

  ~PostgresConnection() override {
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
    bool duplicate = sqlstate && std::string_view(sqlstate) == "23505";
    return DbError(message, lost, duplicate);
  }

  Result command(const char* sql) {
    Result r(PQexec(conn_, sql));
    ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw error(r.get());
    return r;
  }

  std::int64_t run(const Query& q, DataSet* rows) {
    if (q.sql.find('\0') != std::string::npos) throw DbError("Texto SQL inválido: contém um caractere nulo.");
    send(BindQuery(q, PlaceholderStyle::Numbered));
    if (rows && !PQsetSingleRowMode(conn_)) throw DbError("Não foi possível ler o resultado linha a linha.");
    return receive(q, rows);
  }

  void send(const BoundSql& bound) {
    const std::vector<const Value*>& values = bound.values;
    if (values.empty()) {
      if (!PQsendQueryParams(conn_, bound.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        throw error(nullptr);
      return;
    }
    // The parameter types decide how each value is written (bytea as bytes,
    // booleans for bool parameters), so the statement is described first.
    const int n = static_cast<int>(values.size());
    Result prepared(PQprepare(conn_, "", bound.sql.c_str(), n, nullptr));
    if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) throw error(prepared.get());
    Result described(PQdescribePrepared(conn_, ""));
    if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK) throw error(described.get());

    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0), formats(values.size(), 0);
    for (int i = 0; i < n; ++i) {
      const Value& v = *values[static_cast<std::size_t>(i)];
      if (IsNull(v)) continue;
      bool binary = false;
      texts[i] = ParameterText(v, PQparamtype(described.get(), i), binary, bound.names[i]);
      pointers[i] = texts[i].c_str();
      lengths[i] = static_cast<int>(texts[i].size());
      formats[i] = binary ? 1 : 0;
    }
    if (!PQsendQueryPrepared(conn_, "", n, pointers.data(), lengths.data(), formats.data(), 0)) throw error(nullptr);
  }

  // Reads every result of the statement; keeps the rows in the paging window.
  std::int64_t receive(const Query& q, DataSet* rows) {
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
  bool inTx_ = false;
  bool lost_ = false;
};

}  // namespace

std::unique_ptr<Connection> Connect(const ConnectionParams& params) {
  return std::make_unique<PostgresConnection>(params);
}

}  // namespace navro::db::postgres
