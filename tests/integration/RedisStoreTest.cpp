// The Redis counter store against a real redis-server: the same fixed windows
// as the in-memory store, shared by every store on the server, and failing
// open when the server cannot be reached.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "RedisServer.h"
#include "RouteTestHelpers.h"
#include "ServerProcess.h"
#include "Store/Redis.h"

namespace navro::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "senha-do-redis-de-teste";

class RedisStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { redis_ = std::make_unique<RedisServer>(0, kPassword); }
  static void TearDownTestSuite() { redis_.reset(); }
  void SetUp() override {
    if (RedisServer::Binary().empty()) NAVRO_SKIP_UNLESS_CI(redis_->problem());
    ASSERT_TRUE(redis_->running()) << redis_->problem();
  }

  // Settings for the suite's server under a key prefix of the test's own.
  static store::TRedisSettings Settings(const std::string& prefix) {
    store::TRedisSettings s;
    s.Port = redis_->port();
    s.Password = kPassword;
    s.KeyPrefix = prefix;
    return s;
  }

  // The lines a store wrote to its outage log.
  struct Lines {
    std::mutex lock;
    std::vector<std::string> items;
    store::TOutageLog::Sink sink() {
      return [this](const std::string& line) {
        std::lock_guard guard(lock);
        items.push_back(line);
      };
    }
  };

  static inline std::unique_ptr<RedisServer> redis_;
};

TEST_F(RedisStore, CountsInFixedWindowsSharedByEveryStoreOnTheServer) {
  store::TRedisStore a(Settings("t1:")), b(Settings("t1:"));
  a.SetTimeout(60);
  b.SetTimeout(60);

  const auto first = a.Incr("client");
  EXPECT_EQ(first.Current, 1);
  EXPECT_GT(first.ResetTime, 59s);
  EXPECT_LE(first.ResetTime, 60s);
  EXPECT_EQ(b.Incr("client").Current, 2);  // another instance, the same counter
  EXPECT_EQ(a.Incr("other").Current, 1);

  b.Decrement("client");
  EXPECT_EQ(a.Incr("client").Current, 2);
  for (int i = 0; i < 3; ++i) a.Decrement("other");  // never below 0
  EXPECT_EQ(a.Incr("other").Current, 1);
  a.Decrement("missing");  // a missing key is not created
  EXPECT_EQ(a.Incr("missing").Current, 1);

  // ResetAll forgets the counters under its prefix only.
  store::TRedisStore foreign(Settings("t1-foreign:"));
  foreign.SetTimeout(60);
  foreign.Incr("client");
  a.ResetAll();
  EXPECT_EQ(b.Incr("client").Current, 1);
  EXPECT_EQ(foreign.Incr("client").Current, 2);
}

TEST_F(RedisStore, AWindowEndsAfterItsTimeout) {
  store::TRedisStore s(Settings("t2:"));
  s.SetTimeout(1);
  EXPECT_EQ(s.Incr("k").Current, 1);
  EXPECT_EQ(s.Incr("k").Current, 2);
  EXPECT_TRUE(WaitUntil([&] { return s.Incr("k").Current == 1; }, 5000));
}

TEST_F(RedisStore, ConcurrentCountsAreAllCounted) {
  store::TRedisStore s(Settings("t3:"));
  s.SetTimeout(3600);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) s.Incr("k");
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(s.Incr("k").Current, 801);
}

TEST_F(RedisStore, FailsOpenAndLogsOnceWithoutThePassword) {
  struct Case {
    const char* name;
    store::TRedisSettings settings;
  };
  store::TRedisSettings wrongPassword = Settings("t4:");
  wrongPassword.Password = "senha-errada-de-teste";
  store::TRedisSettings deadPort = Settings("t4:");
  deadPort.Port = FreePort();
  store::TRedisSettings noPassword = Settings("t4:");
  noPassword.Password.clear();

  for (const Case& c : {Case{"wrong password", wrongPassword}, Case{"nothing listening", deadPort},
                        Case{"no password", noPassword}}) {
    SCOPED_TRACE(c.name);
    Lines lines;
    store::TRedisStore s(c.settings, lines.sink());
    s.SetTimeout(60);
    for (int i = 0; i < 5; ++i) {
      const auto counted = s.Incr("k");
      EXPECT_EQ(counted.Current, 0);  // not counted: the limiter lets it pass
      s.Decrement("k");
    }
    ASSERT_EQ(lines.items.size(), 1u);
    EXPECT_NE(lines.items[0].find("Redis indisponível em 127.0.0.1:"), std::string::npos) << lines.items[0];
    EXPECT_EQ(lines.items[0].find("senha-"), std::string::npos) << lines.items[0];
  }
}

}  // namespace
}  // namespace navro::test
