#pragma once
// The database connection interface that every driver implements, and the
// parameters it is opened with.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Db/DataSet.h"
#include "Platform/Db/Value.h"

namespace navro::db {

// SQL dialect of the database behind a connection ("FB", "PG", "Ora").
enum class Dialect { FB, PG, Ora };
const char* DialectName(Dialect d);

// Which client library carries the connection. Oracle is always reached
// through ODBC; tests also run the ODBC driver against PostgreSQL.
enum class Backend { Firebird, Postgres, Odbc };

struct ConnectionParams {
  Dialect dialect = Dialect::FB;
  Backend backend = Backend::Firebird;
  std::string host;          // empty: Firebird opens the file in-process (embedded)
  int port = 0;              // 0: the client's default
  std::string user;
  std::string password;
  std::string database;      // database name, file path, or Oracle "host:port/service"
  std::string odbcDriver;    // ODBC driver name (Backend::Odbc)
  // Separates pools of one database: work that borrows a second connection
  // while holding one takes it from a pool of its own, so the two borrows can
  // never wait on each other when the main pool is exhausted.
  std::string poolName;

  // Identity of the database, used to key connection pools. Never holds the password.
  std::string key() const;
};

// A statement: SQL text passed to the database untouched except ":NAME"
// parameters, plus paging (rows to skip, at most maxRows rows; -1 = all).
struct Query {
  std::string sql;
  std::vector<std::pair<std::string, Value>> params;  // names without ":", matched without regard to case
  std::int64_t skip = 0;
  std::int64_t maxRows = -1;

  Query() = default;
  Query(std::string text) : sql(std::move(text)) {}  // NOLINT: a bare SQL text is a query
  Query(const char* text) : sql(text) {}              // NOLINT: so is a literal
  Query& bind(std::string name, Value v) { params.emplace_back(std::move(name), std::move(v)); return *this; }
};

// Every database failure. `connectionLost` marks errors after which the
// connection must not be used again; `duplicateKey` marks unique-key
// violations; `invalidParameter` marks a bound value that the type the
// database gave its parameter cannot hold (the text "abc" for a numeric
// column), found before the statement ran.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& msg, bool connectionLost = false, bool duplicateKey = false,
                   bool invalidParameter = false)
      : std::runtime_error(msg),
        connectionLost_(connectionLost),
        duplicateKey_(duplicateKey),
        invalidParameter_(invalidParameter) {}
  bool connectionLost() const { return connectionLost_; }
  bool duplicateKey() const { return duplicateKey_; }
  bool invalidParameter() const { return invalidParameter_; }

 private:
  bool connectionLost_;
  bool duplicateKey_;
  bool invalidParameter_;
};

// One open connection. Not thread-safe: one user at a time.
// Outside an explicit transaction every statement commits on its own (automatic commit).
class Connection {
 public:
  virtual ~Connection() = default;

  virtual Dialect dialect() const = 0;
  // Runs a statement that returns rows and reads all (paged) rows.
  virtual DataSet open(const Query& q) = 0;
  // Runs a statement without result rows; returns the affected row count.
  virtual std::int64_t execute(const Query& q) = 0;

  virtual void startTransaction() = 0;
  // A read-only transaction that sees one consistent snapshot of the whole
  // database until it ends (Firebird snapshot, PostgreSQL REPEATABLE READ);
  // end it with commit() or rollback(). Drivers without one start an
  // ordinary transaction.
  virtual void startReadSnapshot() { startTransaction(); }
  virtual bool inTransaction() const = 0;
  virtual void commit() = 0;
  // Commits the work so far and keeps an explicit transaction going when one was active.
  virtual void commitRetaining() = 0;
  virtual void rollback() = 0;

  // False once the connection has failed at the connection level; such a
  // connection is discarded by the pool.
  virtual bool healthy() const = 0;

  // Ends what the connection keeps open between statements outside a
  // transaction (Firebird: the read-only transaction its queries share), so
  // that an idle connection holds no table against DDL. The pool calls it when
  // a connection comes back. Throws DbError.
  virtual void idle() {}

  // Asks the statement running on this connection to stop with a DbError as
  // soon as the database notices. Unlike everything else here it may be
  // called from another thread while a statement runs (see CancelTimer.h).
  // Best effort: a call that finds no statement running may have no effect
  // or, on Firebird, fail the connection's next call instead.
  virtual void cancel() {}
};

// Opens a connection with the backend the parameters name. Throws DbError.
std::unique_ptr<Connection> Connect(const ConnectionParams& params);

}  // namespace navro::db
