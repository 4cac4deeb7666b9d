#pragma once
// The routes of the admin port (see Main/AdminServer.h). Only GET routes:
// anything else is answered 404 or 405 by the router.
#include "Platform/Http/Router.h"

namespace navro {

// Registers every admin route. A feature that serves the admin port adds its
// Registry call here.
void RegisterAdminRoutes(http::Router& router);

}  // namespace navro
