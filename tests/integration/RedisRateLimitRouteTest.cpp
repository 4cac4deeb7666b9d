// Server instances whose rate limiter counts in one Redis server: a client's
// limit holds across all of them, and a server whose Redis is gone keeps
// answering.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "RedisServer.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

constexpr int kLimit = 4;
constexpr const char* kPassword = "senha-redis-das-instancias";

std::string RedisIni(int port) {
  return "\n[Redis]\nServidor=127.0.0.1:" + std::to_string(port) + "\nSenha=" + kPassword + "\n";
}

const std::string kServico2 = "LimiteReq=" + std::to_string(kLimit) + "\nLimiteStore=REDIS";

// The suite's server and a second instance on the same database and Redis,
// as behind a load balancer.
class RedisRateLimit : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    redis_ = std::make_unique<RedisServer>(0, kPassword);
    if (!redis_->running()) return;
    StartSuite(kServico2, RedisIni(redis_->port()));
    if (!server().running()) return;
    secondPort_ = FreePort();
    second_ = std::make_unique<ServerProcess>();
    second_->writeFile("VX.ini", VxIniFor(database().params(), secondPort_, kServico2, RedisIni(redis_->port())));
    second_->start(secondPort_);
  }
  static void TearDownTestSuite() {
    second_.reset();
    ServerWithDatabase::TearDownTestSuite();
    redis_.reset();
  }

 protected:
  void SetUp() override {
    if (RedisServer::Binary().empty()) NAVRO_SKIP_UNLESS_CI(redis_->problem());
    ASSERT_TRUE(redis_->running()) << redis_->problem();
    ServerWithDatabase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(second_ && second_->running()) << (second_ ? second_->output() : "");
  }

  static HttpResponse From(int instancePort, const std::string& client) {
    return Get(instancePort, "/Cor/000001", {{"token", kDemoToken}, {"x-forwarded-for", client}});
  }

  static inline std::unique_ptr<RedisServer> redis_;
  static inline std::unique_ptr<ServerProcess> second_;
  static inline int secondPort_ = 0;
};

TEST_F(RedisRateLimit, AClientsLimitHoldsAcrossInstances) {
  const int ports[] = {port(), secondPort_};
  for (int i = 0; i < kLimit; ++i) {
    auto r = From(ports[i % 2], "10.1.0.1");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.header("X-RateLimit-Remaining"), std::to_string(kLimit - 1 - i));
    const int reset = std::atoi(r.header("X-RateLimit-Reset").c_str());
    EXPECT_GT(reset, 0);
    EXPECT_LE(reset, 60000);
  }
  for (int p : ports) {
    auto refused = From(p, "10.1.0.1");
    EXPECT_EQ(refused.status, 429) << "port " << p;
    EXPECT_EQ(ErrorOf(refused), "Limite de requisições excedido. Tente novamente mais tarde.");
  }
  // Another client has its own count; uncounted routes stay uncounted.
  EXPECT_EQ(From(secondPort_, "10.1.0.2").header("X-RateLimit-Remaining"), std::to_string(kLimit - 1));
  auto exempt = Get(port(), "/TesteConexao", {{"x-forwarded-for", "10.1.0.1"}});
  EXPECT_EQ(exempt.status, 200);
  EXPECT_FALSE(exempt.hasHeader("X-RateLimit-Remaining"));

  for (ServerProcess* s : {&server(), second_.get()}) {
    EXPECT_EQ(s->logText().find("Redis indisponível"), std::string::npos) << s->logText();
    EXPECT_EQ(s->logText().find(kPassword), std::string::npos);
  }
}

TEST_F(RedisRateLimit, AServerWhoseRedisIsGoneKeepsAnsweringAndLogsItOnce) {
  const int deadRedis = FreePort();
  const int alonePort = FreePort();
  ServerProcess alone;
  alone.writeFile("VX.ini", VxIniFor(database().params(), alonePort, kServico2, RedisIni(deadRedis)));
  ASSERT_TRUE(alone.start(alonePort)) << alone.output();

  for (int i = 0; i < 2 * kLimit; ++i) {
    auto r = From(alonePort, "10.1.0.3");
    EXPECT_EQ(r.status, 200) << r.body;
  }
  const std::regex outage("Redis indisponível em 127\\.0\\.0\\.1:" + std::to_string(deadRedis));
  const std::string log = alone.logText();
  EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), outage), std::sregex_iterator()), 1) << log;

  // Once Redis is there, counting resumes and its return is logged.
  RedisServer late(deadRedis, kPassword);
  ASSERT_TRUE(late.running()) << late.problem();
  EXPECT_TRUE(WaitUntil([&] { return From(alonePort, "10.1.0.3").header("X-RateLimit-Remaining") == std::to_string(kLimit - 1); }, 10000));
  EXPECT_NE(alone.logText().find("Redis disponível novamente em 127.0.0.1:" + std::to_string(deadRedis)),
            std::string::npos)
      << alone.logText();
  EXPECT_EQ(alone.logText().find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace navro::test
