#include "Platform/Http/Filters.h"

namespace navro::http {

namespace {
// A preflight gets the headers and 204, and goes no further.
bool IsPreflight(const Request& req) { return req.method == "OPTIONS"; }
}  // namespace

StepCost CorsCost(const Request& req) { return IsPreflight(req) ? StepCost::kAnswers : StepCost::kQuick; }

Filter CorsFilter(CorsSettings settings) {
  return [settings = std::move(settings)](Request& req, Response& res, const Next& next) {
    res.headers.set("Access-Control-Allow-Origin", settings.allowedOrigin);
    res.headers.set("Access-Control-Allow-Credentials", settings.allowCredentials);
    res.headers.set("Access-Control-Allow-Headers", settings.allowedHeaders);
    res.headers.set("Access-Control-Allow-Methods", settings.allowedMethods);
    res.headers.set("Access-Control-Expose-Headers", settings.exposedHeaders);
    if (IsPreflight(req)) {
      res.content = std::monostate{};
      res.status = 204;
      return;
    }
    next();
  };
}

}  // namespace navro::http
