#pragma once
// The rate limiter: counts requests per client address in fixed windows and
// refuses a client past the limit with 429.
#include <chrono>
#include <memory>
#include <string>

#include "Platform/Http/Pipeline.h"
#include "Platform/Http/StepCost.h"
#include "Store/Intf.h"

namespace navro::middlewares {

struct TRateLimitConfig {
  std::string Id;                      // names the limiter; limiters with one Id share config and store
  int Limit = 60;                      // requests allowed per window
  int Timeout = 60;                    // window length in seconds
  std::string Message;                 // carried; the refusal text is fixed
  bool Headers = true;                 // send the X-RateLimit headers
  std::shared_ptr<store::IStore> Store;  // null: an in-memory store is created
  bool SkipFailedRequest = false;      // give the count back when the request failed
  bool SkipSuccessRequest = false;     // give the count back when the request succeeded
};

// What the filter knows about one request.
struct TRateLimitOptions {
  int Limit = 0;
  int Timeout = 0;
  std::string Message;
  bool Headers = true;
  int Current = 0;                     // counted in this window, this request included
  int Remaining = 0;                   // Limit - Current, not below 0
  std::chrono::milliseconds ResetTime{0};  // time left in the window
  bool SkipFailedRequest = false;
  bool SkipSuccessRequest = false;
};

class THorseRateLimit {
 public:
  // Registers the configuration under its Id (a configuration already
  // registered under that Id wins), gives it an in-memory store when it has
  // none, sets the store's window, and returns the filter.
  //
  // The filter lets pass uncounted the management client ("navro-source" =
  // "navro-gestao") and the login, version and sales-force synchronisation
  // routes. Every other request is counted under "RL:" + Id + ":" + client
  // address (utils::GetClientIP); with Headers it gets X-RateLimit-Limit,
  // X-RateLimit-Remaining and X-RateLimit-Reset (milliseconds left in the
  // window). Past the limit it also gets Retry-After (the window in
  // milliseconds) and is refused with "Limite de requisições excedido. Tente
  // novamente mais tarde." (429, kind ekNormal); refused requests count too.
  static http::Filter New(const TRateLimitConfig& config);
  static http::Filter New(const std::string& id, int limit, int timeout, const std::string& message,
                          std::shared_ptr<store::IStore> store);
};

// The cost of the filter over a store that waits on the network: quick for
// the requests it lets pass uncounted, may wait for every other.
http::StepCost RateLimitWaitCost(const http::Request& req);

}  // namespace navro::middlewares
