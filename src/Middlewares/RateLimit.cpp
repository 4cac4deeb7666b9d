#include "Middlewares/RateLimit.h"

#include <array>
#include <string_view>

#include "Classes/NAVROError.h"
#include "Middlewares/ExemptRoutes.h"
#include "Middlewares/ServerMetrics.h"
#include "Store/Config.h"
#include "Store/Memory.h"
#include "Utils/ClientIP.h"

namespace navro::middlewares {

namespace {

using Registry = store::TStoreConfig<TRateLimitConfig>;

// The login and version routes and the sales-force synchronisation, among others.
constexpr std::array<std::string_view, 27> kRateLimitExemptTexts = {
    "GETVERSAOSERV",     "VERSAO",           "TESTECONEXAO",        "ALTERARSTATUSFINANCEIRO",
    "AUTENTICAR",        "DESCONECTAR",      "UPDATENOMEREPRESENTANTE", "CARREGADADOS",
    "UPDATEDATASERVIDOR", "MONTATELA",       "UPDATECARREGADADOS",  "UPDATEVALIDAUSUARIO",
    "UPDATELOGIN",       "UPDATERETORNACODCLIREP", "UPDATEATUALIZACONFIGREPRES", "POSTVERSAOREPRESEN",
    "DADOSEMPRESA",      "ATUALIZAEMAILFONE", "EXISTEPEDIDO",        "GETCFGDISPONIVEL",
    "UPDATEENVIAINFORMACOES", "PRODUTOESTOQUESFA", "DATAHORACARGASFA", "VALIDARENTIDADESFA",
    "VALIDARPEDIDOSFA",  "BUSCARPARAMETRO",  "PROXIMO"};

constexpr std::int64_t kMillisecondsPerDay = 86400000;

bool PassesUncounted(const http::Request& req) {
  return req.header("navro-source") == "navro-gestao" || IsExempt(req, kRateLimitExemptTexts);
}

void Limit(const TRateLimitConfig& config, http::Request& req, http::Response& res, const http::Next& next) {
  const std::string key = "RL:" + config.Id + ":" + utils::GetClientIP(req);
  const store::TStoreCallback counted = config.Store->Incr(key);

  TRateLimitOptions options;
  options.Limit = config.Limit;
  options.Timeout = config.Timeout;
  options.Message = config.Message;
  options.Headers = config.Headers;
  options.Current = counted.Current;
  options.ResetTime = counted.ResetTime;
  options.Remaining = counted.Current > config.Limit ? 0 : config.Limit - counted.Current;
  options.SkipFailedRequest = config.SkipFailedRequest;
  options.SkipSuccessRequest = config.SkipSuccessRequest;

  if (options.Headers) {
    res.headers.set("X-RateLimit-Limit", std::to_string(options.Limit));
    res.headers.set("X-RateLimit-Remaining", std::to_string(options.Remaining));
    res.headers.set("X-RateLimit-Reset", std::to_string(options.ResetTime.count() % kMillisecondsPerDay));
  }
  if (options.Current > options.Limit) {
    res.headers.set("Retry-After", std::to_string(static_cast<std::int64_t>(options.Timeout) * 1000));
    CountRateLimitRefusal();
    throw ENAVROError::New()
        .Error("Limite de requisições excedido. Tente novamente mais tarde.")
        .Status(429)
        .ErrorKind(TErrorKind::ekNormal);
  }

  if (!options.SkipFailedRequest && !options.SkipSuccessRequest) {
    next();
    return;
  }
  try {
    next();
  } catch (...) {
    if (options.SkipFailedRequest) config.Store->Decrement(key);
    throw;
  }
  const bool failed = res.status >= 400;
  if ((failed && options.SkipFailedRequest) || (!failed && options.SkipSuccessRequest)) config.Store->Decrement(key);
}

}  // namespace

http::Filter THorseRateLimit::New(const TRateLimitConfig& config) {
  const TRateLimitConfig registered = Registry::Instance().Register(config.Id, config, [](TRateLimitConfig& c) {
    if (!c.Store) c.Store = std::make_shared<store::TMemoryStore>();
    c.Store->SetTimeout(c.Timeout);
  });
  return [id = registered.Id](http::Request& req, http::Response& res, const http::Next& next) {
    if (PassesUncounted(req)) {
      next();
      return;
    }
    const std::optional<TRateLimitConfig> config = Registry::Instance().Get(id);
    if (!config || !config->Store) {
      next();
      return;
    }
    Limit(*config, req, res, next);
  };
}

http::StepCost RateLimitWaitCost(const http::Request& req) {
  return PassesUncounted(req) ? http::StepCost::kQuick : http::StepCost::kMayWait;
}

http::Filter THorseRateLimit::New(const std::string& id, int limit, int timeout, const std::string& message,
                                  std::shared_ptr<store::IStore> store) {
  TRateLimitConfig config;
  config.Id = id;
  config.Limit = limit;
  config.Timeout = timeout;
  config.Message = message;
  config.Store = std::move(store);
  return New(config);
}

}  // namespace navro::middlewares
