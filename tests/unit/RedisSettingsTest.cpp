// The Redis store's settings and its outage log, without a Redis server.
#include <gtest/gtest.h>

#include <vector>

#include "Store/OutageLog.h"
#include "Store/Redis.h"

namespace navro {
namespace {

using namespace std::chrono_literals;

TEST(RedisServerSetting, HostAndPort) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"", "127.0.0.1", 6379},
      {"redis.interno", "redis.interno", 6379},
      {"10.0.0.5:6380", "10.0.0.5", 6380},
      {" 10.0.0.5:6380 ", "10.0.0.5", 6380},
      {":6381", "127.0.0.1", 6381},
      {"[::1]:6382", "::1", 6382},
      {"[::1]", "::1", 6379},
      {"::1", "::1", 6379},               // a bare v6 address has no port
      {"redis:abc", "redis", 6379},       // a malformed port keeps the default
      {"redis:70000", "redis", 6379},
      {"redis:0", "redis", 6379},
      {"redis:6380x", "redis", 6379},
      {"[::1", "127.0.0.1", 6379},        // unclosed bracket: nothing taken
  };
  for (const Case& c : cases) {
    store::TRedisSettings s;
    store::ParseRedisServer(c.text, s);
    EXPECT_EQ(s.Host, c.host) << c.text;
    EXPECT_EQ(s.Port, c.port) << c.text;
  }
}

struct OutageFixture {
  store::TimePoint now{std::chrono::hours(1000)};
  std::vector<std::string> lines;
  store::TOutageLog log{60s, [this] { return now; }, [this](const std::string& l) { lines.push_back(l); }};
};

TEST(OutageLog, WritesAFailureOncePerPeriodAndTheReturnOnce) {
  OutageFixture f;
  f.log.Succeeded("up");  // nothing had failed
  EXPECT_TRUE(f.lines.empty());

  f.log.Failed("down 1");
  f.now += 59s;
  f.log.Failed("down 2");  // within the period
  EXPECT_EQ(f.lines, (std::vector<std::string>{"down 1"}));
  f.now += 1s;
  f.log.Failed("down 3");  // a period after the last line
  f.log.Succeeded("up");
  f.log.Succeeded("up again");  // nothing failed since
  EXPECT_EQ(f.lines, (std::vector<std::string>{"down 1", "down 3", "up"}));
}

TEST(OutageLog, ADependencyThatComesAndGoesWritesOneOutagePerPeriod) {
  OutageFixture f;
  f.log.Failed("down");
  f.log.Succeeded("up");
  for (int i = 0; i < 5; ++i) {  // flapping within the minute: silent
    f.now += 10s;
    f.log.Failed("down");
    f.log.Succeeded("up");
  }
  EXPECT_EQ(f.lines, (std::vector<std::string>{"down", "up"}));
  f.now += 10s;  // 60 s after the first line
  f.log.Failed("down");
  f.log.Succeeded("up");
  EXPECT_EQ(f.lines, (std::vector<std::string>{"down", "up", "down", "up"}));
}

}  // namespace
}  // namespace navro
