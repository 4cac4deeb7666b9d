/*
 * Keeps the rate limiter's counters in Redis through hiredis. Each operation goes through Run,
 * which borrows an idle connection or opens one (with AUTH and SELECT as set), sends the arguments
 * unformatted, and returns healthy connections to a pool of at most eight idle ones. Run reports
 * each failure or success to the outage log. Incr and Decrement run Lua scripts on the server, so
 * count and expiry change in one step. After a failed connect, no new connect is tried for one
 * second, so during an outage most calls fail at once with a null reply.
 */
#include "Store/Redis.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <charconv>
#include <limits>

#include "Utils/Ini.h"

namespace navro::store {

namespace {

using namespace std::chrono_literals;

// A connection given back when this many are already idle is freed instead, so a burst leaves at
// most eight sockets open.
constexpr std::size_t kMaxIdleConnections = 8;
constexpr auto kReconnectPause = 1s;
constexpr auto kOutageLogPeriod = 60s;

// Counts one request and returns {count, milliseconds left}. The request that
// finds no window (or a key without expiry, left by someone else) starts one.
constexpr const char* kIncrScript = R"lua(
local count = redis.call('INCR', KEYS[1])
local left = redis.call('PTTL', KEYS[1])
if left < 0 then
  redis.call('PEXPIRE', KEYS[1], ARGV[1])
  left = tonumber(ARGV[1])
end
return {count, left}
)lua";

// Gives back one count, never below 0, and leaves a missing key missing.
constexpr const char* kDecrementScript = R"lua(
local count = tonumber(redis.call('GET', KEYS[1]))
if count and count > 0 then redis.call('DECR', KEYS[1]) end
return 0
)lua";

// Splits milliseconds into seconds and microseconds: 1500 ms gives {1, 500000}.
timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return tv;
}

// Only a whole decimal 1..65535 is accepted: "", "80x", "0" and "70000" all leave `port` as it
// was.
bool ParsePort(std::string_view text, int& port) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// One command, each argument sent as it is (binary-safe: no format string
// sees a key or the password). Null when the connection failed.
redisReply* SendCommand(redisContext* context, const std::vector<std::string>& args) {
  // The pointers point into `args`, which stays unchanged for the whole call; explicit lengths let
  // keys holding NUL bytes pass.
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  return static_cast<redisReply*>(
      redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
}

}  // namespace

void ParseRedisServer(std::string_view text, TRedisSettings& settings) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string_view host = text;
  std::string_view port;
  // A bracketed host is an IPv6 address with an optional port after it. Unbracketed text with two
  // or more colons is taken whole as the host, so "::1" keeps the current port.
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    // An unclosed bracket leaves both Host and Port unchanged.
    if (close == std::string_view::npos) return;
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (rest.starts_with(':')) port = rest.substr(1);
  } else if (const auto colon = text.find(':');
             colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  // A blank host keeps the current one, so ":6380" changes only the port.
  if (!host.empty()) settings.Host = std::string(host);
  if (!port.empty()) ParsePort(port, settings.Port);
}

TRedisSettings RedisSettingsFromIni() {
  TRedisSettings settings;
  ParseRedisServer(utils::LerIni("Redis", "Servidor", ""), settings);
  settings.Password = utils::LerIni("Redis", "Senha", "");
  settings.Database = utils::IniToInt(utils::LerIni("Redis", "Banco", ""), 0);
  return settings;
}

void TRedisStore::ContextDeleter::operator()(redisContext* context) const { redisFree(context); }
void TRedisStore::ReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

// FBackMessage calls Where(), which reads FSettings; this works only because FSettings is declared
// before FBackMessage.
TRedisStore::TRedisStore(TRedisSettings settings, TOutageLog::Sink outageSink)
    : FSettings(std::move(settings)),
      FBackMessage("Redis disponível novamente em " + Where() + "."),
      FOutage(kOutageLogPeriod, {}, std::move(outageSink)) {}

TRedisStore::~TRedisStore() = default;

std::string TRedisStore::Where() const { return FSettings.Host + ":" + std::to_string(FSettings.Port); }

// Each failing step sets `error` from hiredis and returns null; the Context destructor frees the
// half-made connection. One Timeout covers the connect and, through redisSetTimeout, every later
// command.
TRedisStore::Context TRedisStore::Connect(std::string& error) const {
  Context context(redisConnectWithTimeout(FSettings.Host.c_str(), FSettings.Port, ToTimeval(FSettings.Timeout)));
  if (!context) {
    error = "sem memória para a conexão";
    return nullptr;
  }
  if (context->err) {
    error = context->errstr;
    return nullptr;
  }
  if (redisSetTimeout(context.get(), ToTimeval(FSettings.Timeout)) != REDIS_OK) {
    error = context->errstr;
    return nullptr;
  }

  // AUTH, then SELECT. An error reply such as a wrong password fails the connect just as a dropped
  // socket does.
  auto setUp = [&](const std::vector<std::string>& args) {
    Reply reply(SendCommand(context.get(), args));
    if (!reply) {
      error = context->errstr;
      return false;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
      error = std::string(reply->str, reply->len);
      return false;
    }
    return true;
  };
  if (!FSettings.Password.empty() && !setUp({"AUTH", FSettings.Password})) return nullptr;
  if (FSettings.Database != 0 && !setUp({"SELECT", std::to_string(FSettings.Database)})) return nullptr;
  return context;
}

// Idle connections are handed out even during the reconnect pause; only new connects are held
// back.
TRedisStore::Context TRedisStore::Borrow(std::string& error) {
  {
    std::lock_guard guard(FPoolLock);
    if (!FIdle.empty()) {
      Context context = std::move(FIdle.back());
      FIdle.pop_back();
      return context;
    }
    if (std::chrono::steady_clock::now() < FNoConnectBefore) {
      error = "nova tentativa de conexão em instantes";
      return nullptr;
    }
  }
  // Connects outside the lock, so a slow connect does not block other threads that are borrowing
  // or giving back.
  Context context = Connect(error);
  if (!context) {
    std::lock_guard guard(FPoolLock);
    // The pause counts from the end of the failed connect, so each failure pushes the next attempt
    // one second past it.
    FNoConnectBefore = std::chrono::steady_clock::now() + kReconnectPause;
  }
  return context;
}

void TRedisStore::GiveBack(Context context) {
  std::lock_guard guard(FPoolLock);
  if (FIdle.size() < kMaxIdleConnections) FIdle.push_back(std::move(context));
}

TRedisStore::Reply TRedisStore::Run(const std::vector<std::string>& args) {
  std::string error;
  Context context = Borrow(error);
  Reply reply;
  if (context) {
    reply.reset(SendCommand(context.get(), args));
    if (!reply) {
      error = context->errstr;  // the connection is broken or out of step: dropped
    } else {
      // An error reply leaves the connection in step with the server, so it goes back to the pool
      // before the error is recorded.
      GiveBack(std::move(context));
      if (reply->type == REDIS_REPLY_ERROR) {
        error = std::string(reply->str, reply->len);
        reply.reset();
      }
    }
  }
  // Every failure ends here: no connection, a dropped one or an error reply. The outage log
  // decides whether the line is written.
  if (!reply) {
    FOutage.Failed("Redis indisponível em " + Where() + " (" + error +
                   "): as requisições passam sem limite até ele voltar.");
    return nullptr;
  }
  // Called on each success; a line is written only when it ends an outage whose failure line was
  // written.
  FOutage.Succeeded(FBackMessage);
  return reply;
}

TStoreCallback TRedisStore::Incr(const std::string& key) {
  // Read once per call. A SetTimeout affects only windows started afterwards, since the script
  // sets an expiry only on keys that have none.
  const long long windowMs = static_cast<long long>(FTimeoutSeconds.load()) * 1000;
  Reply reply = Run({"EVAL", kIncrScript, "1", FSettings.KeyPrefix + key, std::to_string(windowMs)});
  // Any reply not shaped as two integers counts as a failure and yields a default TStoreCallback.
  if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 ||
      reply->element[0]->type != REDIS_REPLY_INTEGER || reply->element[1]->type != REDIS_REPLY_INTEGER)
    return {};
  const long long count = reply->element[0]->integer;
  const long long left = reply->element[1]->integer;
  TStoreCallback counted;
  // A count above INT_MAX is clamped to INT_MAX rather than wrapped.
  counted.Current = count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
  counted.ResetTime = std::chrono::milliseconds(left > 0 ? left : 0);
  return counted;
}

// The reply is discarded; a failure only reaches the outage log through Run.
void TRedisStore::Decrement(const std::string& key) { Run({"EVAL", kDecrementScript, "1", FSettings.KeyPrefix + key}); }

// Walks the prefix's keys with SCAN, one page of about 500 per round trip, and deletes each page's
// string keys with one DEL. A page can be empty while the cursor is not yet 0, and `continue` then
// goes to the loop test rather than stopping. A failed page ends the reset early and leaves the
// remaining keys.
void TRedisStore::ResetAll() {
  std::string cursor = "0";
  do {
    Reply page = Run({"SCAN", cursor, "MATCH", FSettings.KeyPrefix + "*", "COUNT", "500"});
    if (!page || page->type != REDIS_REPLY_ARRAY || page->elements != 2 ||
        page->element[0]->type != REDIS_REPLY_STRING || page->element[1]->type != REDIS_REPLY_ARRAY)
      return;
    // The server's cursor "0" marks the end of the walk.
    cursor.assign(page->element[0]->str, page->element[0]->len);
    const redisReply* keys = page->element[1];
    if (keys->elements == 0) continue;
    std::vector<std::string> del{"DEL"};
    for (size_t i = 0; i < keys->elements; ++i)
      if (keys->element[i]->type == REDIS_REPLY_STRING) del.emplace_back(keys->element[i]->str, keys->element[i]->len);
    if (del.size() > 1) Run(del);
  } while (cursor != "0");
}

// Negative values are stored as 0.
void TRedisStore::SetTimeout(int seconds) { FTimeoutSeconds = seconds > 0 ? seconds : 0; }

}  // namespace navro::store
