// The connection pool against the engine of the run. Each test has a database
// (and so a pool) of its own.
#include <atomic>
#include <set>
#include <thread>

#include "DbSessions.h"
#include "Platform/Db/Pool.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using db::Acquire;
using db::PooledConnection;
using db::PoolOptions;
using namespace std::chrono_literals;

// Each test gets a fresh database with a MOV table and an admin connection outside the pool. The
// admin connection counts rows and kills sessions.
class PoolTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    own_ = std::make_unique<TestDatabase>();
    admin_ = own_->connect();
    admin_->execute("CREATE TABLE MOV (ID INTEGER NOT NULL PRIMARY KEY)");
  }
  void TearDown() override {
    // Releases the admin connection before the database it is attached to.
    admin_.reset();
    own_.reset();
  }

  const db::ConnectionParams& params() const { return own_->params(); }
  // Counts through admin_, which is never pooled, so only committed rows are seen.
  std::size_t rows() { return admin_->open("SELECT ID FROM MOV").rowCount(); }

  std::unique_ptr<TestDatabase> own_;
  std::unique_ptr<db::Connection> admin_;
};

TEST_F(PoolTest, ReturnedConnectionsAreLentAgain) {
  std::int64_t first;
  {
    // The connection goes back to the pool when c leaves this block.
    PooledConnection c = Acquire(params());
    first = SessionId(*c);
  }
  PooledConnection again = Acquire(params());
  EXPECT_EQ(SessionId(*again), first);
  PooledConnection second = Acquire(params());  // the first is in use: a new one
  EXPECT_NE(SessionId(*second), first);
}

TEST_F(PoolTest, AnOpenTransactionIsRolledBackOnReturn) {
  {
    PooledConnection c = Acquire(params());
    c->startTransaction();
    c->execute("INSERT INTO MOV (ID) VALUES (1)");
  }
  // Zero rows shows the insert was rolled back when the connection was returned, not committed.
  EXPECT_EQ(rows(), 0u);
  PooledConnection c = Acquire(params());
  EXPECT_FALSE(c->inTransaction());
  c->execute("INSERT INTO MOV (ID) VALUES (1)");  // automatic commit again
  EXPECT_EQ(rows(), 1u);
}

TEST_F(PoolTest, IdleConnectionsHoldNoTableAgainstDdl) {
  {
    PooledConnection c = Acquire(params());
    // The result set is discarded. Returning the connection must still end whatever transaction
    // the read used.
    c->open("SELECT ID FROM MOV");
  }
  // Firebird refuses DDL on a table that an open transaction has read.
  EXPECT_NO_THROW(admin_->execute("DROP TABLE MOV"));
  admin_->execute("CREATE TABLE MOV (ID INTEGER NOT NULL PRIMARY KEY)");
}

// With maxConnections 1, if the broken connection kept its slot, the second Acquire would block
// for the 10s timeout and then throw.
TEST_F(PoolTest, BrokenConnectionsAreDiscardedAndDoNotTakeASlot) {
  PoolOptions one;
  one.maxConnections = 1;
  one.acquireTimeout = 10s;
  std::int64_t broken;
  {
    PooledConnection c = Acquire(params(), one);
    broken = SessionId(*c);
    KillSession(*admin_, broken);
    ASSERT_TRUE(WaitSessionGone(*admin_, broken));
    // After its session is killed, any query on c throws DbError and healthy() reports false. The
    // pool should then discard it on return.
    EXPECT_THROW(SessionId(*c), db::DbError);
    EXPECT_FALSE(c->healthy());
  }
  PooledConnection c = Acquire(params(), one);  // would wait out the timeout if the slot were lost
  EXPECT_NE(SessionId(*c), broken);
}

TEST_F(PoolTest, AnIdleConnectionThatDiedIsReplacedUnnoticed) {
  PoolOptions check;
  check.validateIdleAfter = 0ms;  // check every idle connection before lending it
  std::int64_t dead;
  {
    PooledConnection c = Acquire(params(), check);
    dead = SessionId(*c);
  }
  KillSession(*admin_, dead);
  ASSERT_TRUE(WaitSessionGone(*admin_, dead));
  // The idle connection's session is dead. The check before lending must notice this and hand out
  // a new session instead of the dead one.
  PooledConnection c = Acquire(params(), check);
  // Starts at -1 so that the comparison below has a value even if SessionId throws.
  std::int64_t now = -1;
  EXPECT_NO_THROW(now = SessionId(*c));
  EXPECT_NE(now, dead);
}

TEST_F(PoolTest, PerRequestModeOpensAndClosesAConnectionEachTime) {
  PoolOptions perRequest;
  // With pooled false, returning a connection closes its session instead of keeping it idle.
  perRequest.pooled = false;
  std::int64_t first;
  {
    PooledConnection c = Acquire(params(), perRequest);
    first = SessionId(*c);
    c->startTransaction();
    c->execute("INSERT INTO MOV (ID) VALUES (1)");
  }
  // Waits for the server to drop the closed session, which PostgreSQL does asynchronously.
  EXPECT_TRUE(WaitSessionGone(*admin_, first));
  EXPECT_EQ(rows(), 0u);  // rolled back before closing
  PooledConnection c = Acquire(params(), perRequest);
  EXPECT_NE(SessionId(*c), first);
}

// With one connection held and a 100ms timeout, a second borrower throws DbError with the pool's
// timeout message.
TEST_F(PoolTest, BorrowersBeyondTheLimitWaitAndThenGiveUp) {
  PoolOptions one;
  one.maxConnections = 1;
  one.acquireTimeout = 100ms;
  PooledConnection held = Acquire(params(), one);
  try {
    Acquire(params(), one);
    FAIL() << "the pool is exhausted";
  } catch (const db::DbError& e) {
    EXPECT_STREQ(e.what(), "Tempo esgotado aguardando conexão com o banco de dados.");
  }

  // A waiting borrower gets the connection as soon as it comes back.
  one.acquireTimeout = 60s;
  std::atomic<bool> got{false};
  // Blocks in Acquire, since the single connection is held. It succeeds once held is returned,
  // well within the 60s timeout.
  std::thread waiter([&] {
    PooledConnection c = Acquire(params(), one);
    got = static_cast<bool>(c);
  });
  // Assigning an empty PooledConnection returns the held one to the pool, which should wake the
  // waiting borrower.
  held = PooledConnection();
  waiter.join();
  EXPECT_TRUE(got);
}

// Eight threads make 20 borrows each, 160 in all, against at most three connections.
TEST_F(PoolTest, ManyThreadsShareAFewConnections) {
  PoolOptions three;
  three.maxConnections = 3;
  std::mutex m;
  std::set<std::int64_t> sessions;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        try {
          PooledConnection c = Acquire(params(), three);
          std::int64_t id = SessionId(*c);
          std::lock_guard lock(m);
          sessions.insert(id);
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  // No borrow timed out or failed within the pool's default acquireTimeout.
  EXPECT_EQ(failures, 0);
  // Three distinct server sessions at most show that the connections were reused, not opened per
  // borrow.
  EXPECT_LE(sessions.size(), 3u);
}

TEST_F(PoolTest, NewSettingsForTheSameDatabaseRetireOldConnections) {
  std::int64_t old;
  {
    PooledConnection c = Acquire(params());
    old = SessionId(*c);
  }
  db::ConnectionParams changed = params();
  changed.password = "nova-senha";  // both test servers trust the client
  // Changed settings for the same database must not be served by the old idle connection.
  PooledConnection c = Acquire(changed);
  EXPECT_NE(SessionId(*c), old);
  // The old idle connection is also closed, not just bypassed.
  EXPECT_TRUE(WaitSessionGone(*admin_, old));
}

}  // namespace
}  // namespace navro::test
