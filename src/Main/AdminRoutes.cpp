#include "Main/AdminRoutes.h"

#include "Docs/DocsRoutes.h"
#include "Main/HealthRoutes.h"
#include "Main/MetricsRoute.h"

namespace navro {

void RegisterAdminRoutes(http::Router& router) {
  health::Registry(router);
  metrics_route::Registry(router);
  docs::Registry(router);
}

}  // namespace navro
