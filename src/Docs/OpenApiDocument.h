#pragma once
// The OpenAPI 3.1 description of the server's routes (GET /openapi.json on
// the admin port).
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

#include "Docs/RouteCatalog.h"
#include "Platform/Http/Router.h"

namespace navro::docs {

// The description of every route `api` holds: methods, paths, parameters,
// body and answer shapes, error bodies and the token header. Details come
// from the route catalog; a route the catalog lacks is described by its
// method and path alone.
boost::json::object BuildOpenApiDocument(const http::Router& api);

// A router pattern in OpenAPI's form: "/Cor/:cor" → "/Cor/{cor}".
std::string OpenApiPath(std::string_view pattern);

// The catalog entry of "METHOD /pattern", or null.
const RouteDescription* FindRouteDescription(std::string_view method, std::string_view pattern);

}  // namespace navro::docs
