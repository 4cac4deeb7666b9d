#include <boost/json/parse.hpp>

#include "Platform/Http/Filters.h"

namespace navro::http {

namespace {
bool CarriesBody(const std::string& method) { return method == "PUT" || method == "POST" || method == "PATCH"; }
bool ParsesBody(const Request& req) {
  return CarriesBody(req.method) && req.header("Content-Type") == "application/json";
}
}  // namespace

StepCost JsonBodyCost(const Request& req) { return ParsesBody(req) ? StepCost::kMayWait : StepCost::kQuick; }

Filter JsonBodyFilter(std::string charset) {
  return [charset = std::move(charset)](Request& req, Response& res, const Next& next) {
    if (ParsesBody(req)) {
      boost::system::error_code ec;
      boost::json::value parsed = boost::json::parse(req.body, ec);
      if (ec || req.body.find_first_not_of(" \t\r\n") == std::string::npos) {
        res.text("Invalid JSON", "text/plain", 400);
        return;
      }
      req.json = std::move(parsed);
    }
    auto setContentType = [&] {
      if (res.hasJson()) res.headers.set("Content-Type", "application/json; charset=" + charset);
    };
    try {
      next();
    } catch (...) {
      setContentType();
      throw;
    }
    setContentType();
  };
}

}  // namespace navro::http
