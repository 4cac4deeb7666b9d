#include "Middlewares/ServerMetrics.h"

#include <array>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Platform/Db/PoolStats.h"
#include "Platform/Metrics/Registry.h"
#include "Providers/ConnectionSettings.h"

namespace navro::middlewares {

namespace {

metrics::CounterFamily& Requests() {
  static auto& family = metrics::DefaultRegistry().counter(
      "navro_http_requests_total", "HTTP requests answered, by method, route pattern and status.",
      {"method", "route", "status"});
  return family;
}

metrics::HistogramFamily& Durations() {
  static auto& family = metrics::DefaultRegistry().histogram(
      "navro_http_request_duration_seconds", "Time from routing a request to its answer, by method and route pattern.",
      {"method", "route"}, {0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10});
  return family;
}

metrics::Counter& DbErrors() {
  static auto& counter = metrics::DefaultRegistry()
                             .counter("navro_db_errors_total", "Database failures that ended a request.")
                             .with({});
  return counter;
}

metrics::Counter& RateLimitRefusals() {
  static auto& counter = metrics::DefaultRegistry()
                             .counter("navro_rate_limit_refusals_total", "Requests refused by the rate limiter.")
                             .with({});
  return counter;
}

// A method outside the usual ones is counted as "OTHER": clients choose it.
std::string_view MethodLabel(std::string_view method) {
  static constexpr std::array<std::string_view, 7> kKnown = {"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS",
                                                             "HEAD"};
  for (std::string_view known : kKnown)
    if (method == known) return known;
  return "OTHER";
}

std::vector<metrics::Sample> PoolConnections() {
  const db::PoolStats stats = db::StatsOf(providers::ErpConnectionParams());
  return {{{"open"}, static_cast<double>(stats.open)}, {{"in_use"}, static_cast<double>(stats.inUse)}};
}

std::vector<metrics::Sample> PoolWaiting() {
  return {{{}, static_cast<double>(db::StatsOf(providers::ErpConnectionParams()).waiting)}};
}

}  // namespace

void RegisterServerMetrics() {
  Requests();
  Durations();
  RateLimitRefusals();
  DbErrors();
  auto& registry = metrics::DefaultRegistry();
  registry.collected("navro_db_pool_connections", "Connections of the ERP database pool, open and lent out.",
                     metrics::Kind::kGauge, {"state"}, PoolConnections);
  registry.collected("navro_db_pool_waiting", "Requests waiting for a connection of the ERP database pool.",
                     metrics::Kind::kGauge, {}, PoolWaiting);
}

void CountRequest(const http::Request& req, const http::Response& res, std::chrono::steady_clock::duration took) {
  const std::string method(MethodLabel(req.method));
  const std::string route = req.routePattern.empty() ? "(none)" : req.routePattern;
  Requests().with({method, route, std::to_string(res.status)}).inc();
  Durations().with({method, route}).observe(std::chrono::duration<double>(took).count());
}

void CountRateLimitRefusal() { RateLimitRefusals().inc(); }

}  // namespace navro::middlewares

namespace navro::middlewares {

void CountIfDatabaseFailure(const std::exception_ptr& failure) {
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const db::DbError&) {
    DbErrors().inc();
  } catch (...) {
  }
}

}  // namespace navro::middlewares
