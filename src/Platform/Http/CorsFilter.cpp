#include "Platform/Http/Filters.h"

namespace navro::http {

Filter CorsFilter(CorsSettings settings) {
  return [settings = std::move(settings)](Request& req, Response& res, const Next& next) {
    res.headers.set("Access-Control-Allow-Origin", settings.allowedOrigin);
    res.headers.set("Access-Control-Allow-Credentials", settings.allowCredentials);
    res.headers.set("Access-Control-Allow-Headers", settings.allowedHeaders);
    res.headers.set("Access-Control-Allow-Methods", settings.allowedMethods);
    res.headers.set("Access-Control-Expose-Headers", settings.exposedHeaders);
    if (req.method == "OPTIONS") {
      res.content = std::monostate{};
      res.status = 204;
      return;
    }
    next();
  };
}

}  // namespace navro::http
