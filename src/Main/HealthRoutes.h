#pragma once
// Health checks of the admin port:
//   GET "/live"   200 {"status":"ok"} while the process serves requests.
//   GET "/ready"  200 {"status":"ok"} when the ERP database answers a trivial
//                 statement within a second (waiting for a pooled connection
//                 included); otherwise 503 {"status":"indisponivel","erro": why}.
#include <chrono>
#include <string>

#include "Platform/Http/Router.h"

namespace navro::health {

void Registry(http::Router& router);

// Borrows a connection of the ERP database and runs the dialect's trivial
// statement, each step within `limit`. "" when the database answered,
// otherwise a short reason.
std::string DatabaseProblem(std::chrono::milliseconds limit);

}  // namespace navro::health
