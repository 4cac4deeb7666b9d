#pragma once
// Health checks of the admin port:
//   GET "/live"  200 {"status":"ok"} while the process serves requests.
#include "Platform/Http/Router.h"

namespace navro::health {

void Registry(http::Router& router);

}  // namespace navro::health
