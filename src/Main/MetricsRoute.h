#pragma once
// GET "/metrics" of the admin port: metrics::DefaultRegistry() in the
// Prometheus text format.
#include "Platform/Http/Router.h"

namespace navro::metrics_route {

void Registry(http::Router& router);

}  // namespace navro::metrics_route
