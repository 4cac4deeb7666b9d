#pragma once
// The routes that describe the API: GET "/openapi.json" and GET "/docs".
#include "Platform/Http/Router.h"

namespace navro::docs {

// Registers both routes on `admin`. The description of `api` is built here,
// once, so `api` must hold every route already.
void RegisterDocsRoutes(http::Router& admin, const http::Router& api);

}  // namespace navro::docs
