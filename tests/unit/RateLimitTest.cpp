// The rate limiter without a server: the memory store's fixed windows under
// an injected clock, and the filter in a pipeline.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <thread>

#include "Middlewares/HandleException.h"
#include "Middlewares/RateLimit.h"
#include "Platform/Http/Pipeline.h"
#include "Store/Memory.h"

namespace navro {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
  store::TimePoint now{std::chrono::hours(1000)};
  store::TMemoryStore::Clock fn() {
    return [this] { return now; };
  }
};

TEST(MemoryStore, CountsInFixedWindowsThatStartWithTheFirstRequest) {
  FakeClock clock;
  store::TMemoryStore s(clock.fn());
  s.SetTimeout(60);

  auto first = s.Incr("a");
  EXPECT_EQ(first.Current, 1);
  EXPECT_EQ(first.ResetTime, 60s);
  EXPECT_EQ(s.Incr("b").Current, 1);  // keys count apart
  clock.now += 20s;
  auto second = s.Incr("a");
  EXPECT_EQ(second.Current, 2);
  EXPECT_EQ(second.ResetTime, 40s);  // the window does not slide

  clock.now += 40s;  // exactly at the window's end: still inside
  EXPECT_EQ(s.Incr("a").Current, 3);
  clock.now += 1ms;  // past it: a new window starting now
  auto renewed = s.Incr("a");
  EXPECT_EQ(renewed.Current, 1);
  EXPECT_EQ(renewed.ResetTime, 60s);
  // The count that started the new window dropped the other ended windows ("b").
  EXPECT_EQ(s.Size(), 1u);

  s.Decrement("a");
  EXPECT_EQ(s.Incr("a").Current, 1);
  s.Decrement("missing");
  s.ResetAll();
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Incr("a").Current, 1);
}

TEST(MemoryStore, EndedWindowsStayUntilSomeKeyIsCountedAfterItsWindow) {
  FakeClock clock;
  store::TMemoryStore s(clock.fn());
  s.SetTimeout(10);
  s.Incr("old");
  clock.now += 5s;
  s.Incr("young");
  clock.now += 7s;  // "old" ended, "young" has not
  EXPECT_EQ(s.Incr("young").Current, 2);
  EXPECT_EQ(s.Size(), 2u);  // no purge: no key was counted after its window
  clock.now += 10s;
  EXPECT_EQ(s.Incr("young").Current, 1);
  EXPECT_EQ(s.Size(), 1u);
}

TEST(MemoryStore, ConcurrentCountsAreAllCounted) {
  store::TMemoryStore s;
  s.SetTimeout(3600);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) s.Incr("k");
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(s.Incr("k").Current, 4001);
}

class RateLimitFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_shared<store::TMemoryStore>(clock_.fn());
    // A fresh identifier per test: limiters with one identifier share their store.
    const std::string id = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    pipeline_.use(middlewares::HandleException);
    pipeline_.use(middlewares::THorseRateLimit::New(id, 3, 60, "", store_));
    const http::Handler ok = [](http::Request&, http::Response& res) { res.json(boost::json::array{}, 200); };
    pipeline_.router().add("GET", "/Cor", ok);
    pipeline_.router().add("GET", "/Cor/:cor", ok);
    pipeline_.router().add("GET", "/GetVersaoServ", ok);
  }

  http::Response Send(const std::string& path, std::vector<std::pair<std::string, std::string>> headers = {},
                      const std::string& client = "127.0.0.1") {
    http::Request req;
    req.method = "GET";
    req.path = path;
    req.clientAddress = client;
    for (auto& [n, v] : headers) req.headers.add(n, v);
    http::Response res;
    pipeline_.handle(req, res);
    return res;
  }

  FakeClock clock_;
  std::shared_ptr<store::TMemoryStore> store_;
  http::Pipeline pipeline_;
};

TEST_F(RateLimitFilter, ThreeRequestsPassAndTheFourthIsRefusedUntilTheWindowEnds) {
  for (const char* remaining : {"2", "1", "0"}) {
    auto r = Send("/Cor");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers.get("X-RateLimit-Limit"), "3");
    EXPECT_EQ(r.headers.get("X-RateLimit-Remaining"), remaining);
    EXPECT_EQ(r.headers.get("X-RateLimit-Reset"), "60000");
    EXPECT_FALSE(r.headers.contains("Retry-After"));
  }
  clock_.now += 15s;
  auto refused = Send("/Cor/AZ");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.headers.get("Retry-After"), "60000");
  EXPECT_EQ(refused.headers.get("X-RateLimit-Remaining"), "0");
  EXPECT_EQ(refused.headers.get("X-RateLimit-Reset"), "45000");
  EXPECT_EQ(boost::json::serialize(std::get<boost::json::value>(refused.content)),
            R"([{"error":"Limite de requisições excedido. Tente novamente mais tarde."}])");
  EXPECT_EQ(Send("/Cor").status, 429);  // refused requests count too

  clock_.now += 46s;
  auto again = Send("/Cor");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.headers.get("X-RateLimit-Remaining"), "2");
}

TEST_F(RateLimitFilter, ManagementClientAndExemptRoutesAreNeitherCountedNorMarked) {
  for (int i = 0; i < 5; ++i) {
    auto gestao = Send("/Cor", {{"navro-source", "navro-gestao"}});
    EXPECT_EQ(gestao.status, 200);
    EXPECT_FALSE(gestao.headers.contains("X-RateLimit-Limit"));
    auto versao = Send("/GetVersaoServ");
    EXPECT_EQ(versao.status, 200);
    EXPECT_FALSE(versao.headers.contains("X-RateLimit-Remaining"));
    EXPECT_EQ(Send("/no/such/VERSAO").status, 404);  // no route: judged by its path
  }
  // A path parameter does not make a route exempt.
  EXPECT_EQ(Send("/Cor/VERSAO").headers.get("X-RateLimit-Remaining"), "2");
  EXPECT_EQ(Send("/Cor", {{"navro-source", "NAVRO-GESTAO"}}).headers.get("X-RateLimit-Remaining"), "1");
}

TEST_F(RateLimitFilter, ClientsAreCountedByAddress) {
  for (int i = 0; i < 3; ++i) Send("/Cor", {}, "10.1.1.1");
  EXPECT_EQ(Send("/Cor", {}, "10.1.1.1").status, 429);
  EXPECT_EQ(Send("/Cor", {}, "10.1.1.2").status, 200);
  // Behind a trusted proxy (loopback here) the forwarded address counts.
  EXPECT_EQ(Send("/Cor", {{"x-forwarded-for", "10.1.1.1"}}).status, 429);
  EXPECT_EQ(Send("/Cor", {{"x-forwarded-for", "10.9.9.9, 10.1.1.1"}}).status, 200);
  // From an untrusted peer the header is ignored: the peer itself counts.
  EXPECT_EQ(Send("/Cor", {{"x-forwarded-for", "10.7.7.7"}}, "10.1.1.1").status, 429);
}

}  // namespace
}  // namespace navro
