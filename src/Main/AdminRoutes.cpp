#include "Main/AdminRoutes.h"

#include "Docs/DocsRoutes.h"
#include "Main/HealthRoutes.h"

namespace navro {

void RegisterAdminRoutes(http::Router& router) {
  health::Registry(router);
  docs::Registry(router);
}

}  // namespace navro
