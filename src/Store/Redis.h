#pragma once
// The Redis counter store: the rate limiter's counters in a Redis server, so
// that several server instances behind one load balancer share one limit per
// client.
//
// Fails open: while Redis cannot be reached (or answers with an error) every
// request passes uncounted, and the outage is logged once per minute and its
// end once. The limit guards the API against abuse; it is not worth refusing
// the ERP's clients over the store being down.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Store/Intf.h"
#include "Store/OutageLog.h"

struct redisContext;
struct redisReply;

namespace navro::store {

struct TRedisSettings {
  std::string Host = "127.0.0.1";
  int Port = 6379;
  std::string Password;  // AUTH when not empty; never logged
  int Database = 0;      // SELECT when not 0
  std::chrono::milliseconds Timeout{200};  // to connect and for each command
  std::string KeyPrefix = "navro:rl:";
};

// "host:port", "host" or "[v6 address]:port" into Host and Port of
// `settings`; the parts that are blank or malformed keep their value there.
void ParseRedisServer(std::string_view text, TRedisSettings& settings);

// The settings of VX.ini: [Redis] Servidor (host:port), Senha, Banco.
TRedisSettings RedisSettingsFromIni();

class TRedisStore : public IStore {
 public:
  // `outageSink` receives the outage lines (the text log by default).
  explicit TRedisStore(TRedisSettings settings, TOutageLog::Sink outageSink = {});
  ~TRedisStore() override;
  TRedisStore(const TRedisStore&) = delete;
  TRedisStore& operator=(const TRedisStore&) = delete;

  // One round trip: the key's count and time to live, the window (the
  // timeout) set by the request that starts it. Count 0 when Redis failed.
  TStoreCallback Incr(const std::string& key) override;
  void Decrement(const std::string& key) override;
  // Deletes every counter under the prefix: those of all instances sharing
  // the server.
  void ResetAll() override;
  void SetTimeout(int seconds) override;

 private:
  struct ContextDeleter {
    void operator()(redisContext* context) const;
  };
  struct ReplyDeleter {
    void operator()(redisReply* reply) const;
  };
  using Context = std::unique_ptr<redisContext, ContextDeleter>;
  using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

  // Runs one command on a pooled connection. Null when Redis failed (logged
  // through the outage log); an error reply counts as a failure.
  Reply Run(const std::vector<std::string>& args);
  Context Borrow(std::string& error);
  void GiveBack(Context context);
  Context Connect(std::string& error) const;
  std::string Where() const;

  TRedisSettings FSettings;
  const std::string FBackMessage;  // built once: every successful call passes it
  std::atomic<int> FTimeoutSeconds{0};
  TOutageLog FOutage;
  std::mutex FPoolLock;
  std::vector<Context> FIdle;
  // After a failed connect, requests do not try again before this time, so
  // that an unreachable host costs one connect timeout per second, not one
  // per request.
  TimePoint FNoConnectBefore{};
};

}  // namespace navro::store
