#include "Main/MetricsRoute.h"

#include "Platform/Metrics/Exposition.h"
#include "Platform/Metrics/Registry.h"

namespace navro::metrics_route {

void Registry(http::Router& router) {
  // Quick: the pool gauges read counts under the pool's lock, nothing waits on the database.
  router.add(
      "GET", "/metrics",
      [](http::Request&, http::Response& res) {
        res.text(metrics::DefaultRegistry().expose(), metrics::kExpositionContentType, 200);
      },
      http::StepCost::kQuick);
}

}  // namespace navro::metrics_route
