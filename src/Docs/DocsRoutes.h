#pragma once
// The admin port's routes that describe the API: GET "/openapi.json" and
// GET "/docs".
#include "Platform/Http/Router.h"

namespace navro::docs {

// Registers both routes. The description is built on the first request, from
// the same route table the API port serves (RegisterRoutes).
void Registry(http::Router& admin);

}  // namespace navro::docs
