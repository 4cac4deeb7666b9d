#include "Main/AdminRoutes.h"

#include "Main/HealthRoutes.h"

namespace navro {

void RegisterAdminRoutes(http::Router& router) {
  health::Registry(router);
}

}  // namespace navro
