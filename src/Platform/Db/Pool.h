#pragma once
// Connection pools, one per database identity (ConnectionParams::key()).
#include <chrono>
#include <memory>

#include "Platform/Db/Connection.h"

namespace navro::db {

class ConnectionPool;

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
  PooledConnection(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> conn);
  void release();
  std::shared_ptr<ConnectionPool> pool_;
  std::unique_ptr<Connection> conn_;
};

struct PoolOptions {
  bool pooled = true;             // false: a new connection per borrow, closed when returned
  std::size_t maxConnections = 64;
  std::chrono::milliseconds acquireTimeout{30000};
};

// Borrows a connection for these parameters from the process-wide pool of
// that database. Throws DbError when none can be opened in time.
PooledConnection Acquire(const ConnectionParams& params, const PoolOptions& options = {});

}  // namespace navro::db
