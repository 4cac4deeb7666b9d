#pragma once
// Connection pools, one per database identity (ConnectionParams::key()).
#include <chrono>
#include <cstdint>
#include <memory>

#include "Platform/Db/Connection.h"

namespace navro::db {

class ConnectionPool;
struct PoolOptions;
class PooledConnection;
PooledConnection Acquire(const ConnectionParams& params, const PoolOptions& options);

// A borrowed connection. On destruction it goes back to its pool: rolled back
// first when a transaction is open, discarded when it is no longer healthy.
class PooledConnection {
 public:
  PooledConnection() = default;
  PooledConnection(PooledConnection&&) noexcept;
  PooledConnection& operator=(PooledConnection&&) noexcept;
  ~PooledConnection();

  Connection& operator*() const { return *conn_; }
  Connection* operator->() const { return conn_.get(); }
  explicit operator bool() const { return static_cast<bool>(conn_); }

 private:
  friend class ConnectionPool;
  friend PooledConnection Acquire(const ConnectionParams& params, const PoolOptions& options);
  // `pool` is null for a connection that is closed when returned.
  PooledConnection(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> conn, std::uint64_t generation);
  void release();
  std::shared_ptr<ConnectionPool> pool_;
  std::unique_ptr<Connection> conn_;
  std::uint64_t generation_ = 0;  // the pool's settings generation the connection was opened with
};

struct PoolOptions {
  bool pooled = true;             // false: a new connection per borrow, closed when returned
  std::size_t maxConnections = 64;
  std::chrono::milliseconds acquireTimeout{30000};
  // An idle connection that waited at least this long is checked with a trivial
  // statement before it is lent (the database may have restarted meanwhile);
  // a dead one is closed and the borrower gets another.
  std::chrono::milliseconds validateIdleAfter{1000};
};

// Borrows a connection for these parameters from the process-wide pool of
// that database. Throws DbError when none can be opened in time.
// A pool is created on the first borrow for a key and lives for the process;
// when the parameters of a key change (a new password), connections opened
// with the old ones are closed. With options.pooled false every borrow opens a
// new connection, closed when returned.
PooledConnection Acquire(const ConnectionParams& params, const PoolOptions& options = {});

// Closes the idle connections of the pool of that database (borrowed ones stay
// until they come back), e.g. before the database is dropped or replaced.
void CloseIdleConnections(const ConnectionParams& params);

}  // namespace navro::db
