/*
 * Keeps a process-wide registry of pools keyed by ConnectionParams::key(), each holding its idle
 * connections, an open count and a settings generation under one mutex. Acquire either opens an
 * unpooled connection or borrows from the pool. A borrow reuses the most recently returned idle
 * connection, pinging it first if it idled long enough. Otherwise it opens a new one while below
 * maxConnections, or waits on the condition variable until a return or the deadline.
 * PooledConnection records its pool and generation and hands the connection back through giveBack
 * when released. Connections are opened, validated and closed outside the mutex.
 */
#include "Platform/Db/Pool.h"

#include "Platform/Db/PoolStats.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace navro::db {

const char* PingSql(Dialect d) {
  switch (d) {
    case Dialect::FB: return "SELECT 1 FROM RDB$DATABASE";
    case Dialect::Ora: return "SELECT 1 FROM DUAL";
    case Dialect::PG: return "SELECT 1";
  }
  // Reached only for a value outside the three enumerators.
  return "SELECT 1";
}

namespace {

using Clock = std::chrono::steady_clock;

bool SameParams(const ConnectionParams& a, const ConnectionParams& b) {
  // The password is compared as well as the key, so a password change alone counts as new
  // settings.
  return a.key() == b.key() && a.password == b.password;
}

}  // namespace

// The connections of one database. Idle connections wait in `idle_`;
// `open_` counts every live connection, idle or borrowed.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
 public:
  explicit ConnectionPool(ConnectionParams params) : params_(std::move(params)) {}

  PooledConnection borrow(const ConnectionParams& params, const PoolOptions& options) {
    std::unique_lock lock(mutex_);
    if (!SameParams(params, params_)) {
      // The settings changed (a new password, say): idle connections opened
      // with the old ones are closed now, borrowed ones when they come back.
      params_ = params;
      // Raising the generation and zeroing open_ stops counting the old connections, because
      // release and giveBack adjust open_ only for the current generation.
      ++generation_;
      open_ = 0;
      std::deque<Idle> old;
      old.swap(idle_);
      // The old idle connections are destroyed with the lock dropped, so closing them does not
      // block other borrowers.
      lock.unlock();
      old.clear();
      lock.lock();
    }
    // The deadline is fixed once, so being woken again and again never extends the total wait.
    const auto deadline = Clock::now() + options.acquireTimeout;
    for (;;) {
      while (!idle_.empty()) {
        // Taken from the back, so the most recently returned connection is reused first.
        Idle entry = std::move(idle_.back());
        idle_.pop_back();
        // With the default 1000 ms, an entry idle for 1500 ms is pinged first, while one idle for
        // 200 ms is lent at once.
        const bool check = Clock::now() - entry.since >= options.validateIdleAfter;
        if (!check) return lend(std::move(entry.conn), entry.generation);
        lock.unlock();
        bool alive = validate(*entry.conn);
        if (!alive) entry.conn.reset();  // closed outside the lock
        lock.lock();
        if (alive) return lend(std::move(entry.conn), entry.generation);
        release(entry.generation);
      }
      if (open_ < options.maxConnections) {
        // The slot is reserved before unlocking, so concurrent borrowers cannot open more than
        // maxConnections.
        ++open_;
        ConnectionParams p = params_;
        const std::uint64_t gen = generation_;
        lock.unlock();
        std::unique_ptr<Connection> conn;
        try {
          conn = Connect(p);
        } catch (...) {
          // If the open fails, the slot is given back and one waiter is woken before the exception
          // propagates.
          lock.lock();
          release(gen);
          throw;
        }
        lock.lock();
        return lend(std::move(conn), gen);  // of an older generation when the settings changed meanwhile
      }
      ++waiting_;
      const bool timedOut = cv_.wait_until(lock, deadline) == std::cv_status::timeout;
      --waiting_;
      // After a timeout the loop runs once more if a connection or a slot became free meanwhile;
      // it throws only when neither did.
      if (timedOut && idle_.empty() && open_ >= options.maxConnections)
        throw DbError("Tempo esgotado aguardando conexão com o banco de dados.");
    }
  }

  PoolStats stats() {
    std::lock_guard lock(mutex_);
    PoolStats s;
    s.open = open_;
    // Clamped at zero so the unsigned subtraction cannot wrap.
    s.inUse = open_ > idle_.size() ? open_ - idle_.size() : 0;
    s.waiting = waiting_;
    return s;
  }

  void closeIdle() {
    std::deque<Idle> old;
    {
      std::lock_guard lock(mutex_);
      old.swap(idle_);
      // Only entries of the current generation are still counted in open_; the closed connections
      // are destroyed when `old` goes out of scope.
      for (const Idle& entry : old)
        if (entry.generation == generation_) --open_;
    }
    // Every waiter is woken, since several slots may have been freed at once.
    cv_.notify_all();
  }

  // A borrowed connection comes back: kept when healthy and of the current settings.
  void giveBack(std::unique_ptr<Connection> conn, std::uint64_t gen) noexcept {
    bool keep = conn && conn->healthy();
    if (keep) {
      try {
        if (conn->inTransaction()) conn->rollback();
        conn->idle();
        // The check is repeated because the rollback or idle() may have left the connection broken
        // or still in a transaction.
        keep = conn->healthy() && !conn->inTransaction();
      } catch (...) {
        keep = false;
      }
    }
    std::unique_ptr<Connection> discard;
    {
      std::lock_guard lock(mutex_);
      if (gen != generation_) {
        discard = std::move(conn);  // opened with settings that no longer hold; not counted any more
      } else if (keep) {
        idle_.push_back(Idle{std::move(conn), Clock::now(), gen});
      } else {
        discard = std::move(conn);
        --open_;
      }
    }
    // One waiter is woken to take the idle connection or the freed slot.
    cv_.notify_one();
    discard.reset();  // closed outside the lock
  }

 private:
  struct Idle {
    std::unique_ptr<Connection> conn;
    Clock::time_point since;
    std::uint64_t generation;
  };

  PooledConnection lend(std::unique_ptr<Connection> conn, std::uint64_t gen) {
    // shared_from_this works because FindPool creates every pool with make_shared, and the lent
    // handle keeps its pool alive.
    return PooledConnection(shared_from_this(), std::move(conn), gen);
  }

  // A connection that failed to open, or was closed, gives its slot back.
  void release(std::uint64_t gen) {
    if (gen == generation_) --open_;
    cv_.notify_one();
  }

  static bool validate(Connection& conn) {
    if (!conn.healthy()) return false;
    try {
      // Any exception from the ping counts as a dead connection.
      conn.open(Query(PingSql(conn.dialect())));
      return conn.healthy();
    } catch (...) {
      return false;
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  ConnectionParams params_;
  std::uint64_t generation_ = 0;
  std::size_t open_ = 0;
  std::size_t waiting_ = 0;
  std::deque<Idle> idle_;
};

PooledConnection::PooledConnection(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> conn,
                                   std::uint64_t generation)
    : pool_(std::move(pool)), conn_(std::move(conn)), generation_(generation) {}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : pool_(std::move(other.pool_)), conn_(std::move(other.conn_)), generation_(other.generation_) {}

PooledConnection& PooledConnection::operator=(PooledConnection&& other) noexcept {
  if (this != &other) {
    // The connection already held is handed back before this handle takes the other one.
    release();
    pool_ = std::move(other.pool_);
    conn_ = std::move(other.conn_);
    generation_ = other.generation_;
  }
  return *this;
}

PooledConnection::~PooledConnection() { release(); }

void PooledConnection::release() {
  // A default-constructed or moved-from handle has nothing to release.
  if (!conn_) return;
  if (pool_) {
    pool_->giveBack(std::move(conn_), generation_);
    pool_.reset();
    return;
  }
  // Not pooled: closed here, rolled back first.
  try {
    // Errors from the rollback are swallowed because release runs from the noexcept destructor and
    // move assignment.
    if (conn_->inTransaction()) conn_->rollback();
  } catch (...) {
  }
  conn_.reset();
}

namespace {

// The process-wide pools by database identity. Pools are never removed.
std::shared_ptr<ConnectionPool> FindPool(const ConnectionParams& params, bool create) {
  static std::mutex registryMutex;
  static std::map<std::string, std::shared_ptr<ConnectionPool>> registry;
  std::lock_guard lock(registryMutex);
  auto it = registry.find(params.key());
  if (it != registry.end()) return it->second;
  if (!create) return nullptr;
  auto pool = std::make_shared<ConnectionPool>(params);
  registry.emplace(params.key(), pool);
  return pool;
}

}  // namespace

PooledConnection Acquire(const ConnectionParams& params, const PoolOptions& options) {
  // An unpooled handle has a null pool, so releasing it closes the connection.
  if (!options.pooled) return PooledConnection(nullptr, Connect(params), 0);
  return FindPool(params, true)->borrow(params, options);
}

PoolStats StatsOf(const ConnectionParams& params) {
  auto pool = FindPool(params, false);
  // A key that was never borrowed reports zeros without creating a pool.
  return pool ? pool->stats() : PoolStats{};
}

void CloseIdleConnections(const ConnectionParams& params) {
  if (auto pool = FindPool(params, false)) pool->closeIdle();
}

}  // namespace navro::db
