#pragma once
// The server's own series in metrics::DefaultRegistry(), shown on the admin
// port's GET "/metrics":
//   navro_http_requests_total{method,route,status}
//   navro_http_request_duration_seconds{method,route}   (histogram)
//   navro_db_pool_connections{state="open|in_use"}, navro_db_pool_waiting
//   navro_rate_limit_refusals_total
//   navro_db_errors_total: database failures that ended a request
// "route" is the pattern of the matched route ("/Cor/:cor"), "(none)" when
// no route matched, so the number of series stays bounded whatever clients send.
#include <chrono>
#include <exception>

#include "Platform/Http/Request.h"
#include "Platform/Http/Response.h"

namespace navro::middlewares {

// Registers every series; the pool gauges read the ERP database's pool
// (VX.ini [Banco]) when scraped. Safe to call more than once.
void RegisterServerMetrics();

// Counts a finished request and its time (the pipeline's observer).
void CountRequest(const http::Request& req, const http::Response& res, std::chrono::steady_clock::duration took);

// Counts one request refused by the rate limiter.
void CountRateLimitRefusal();

// Counts `failure` when it is a database failure (db::DbError). Called where
// failures become answers: the route handler's and the exception filter's catch.
void CountIfDatabaseFailure(const std::exception_ptr& failure);

}  // namespace navro::middlewares
