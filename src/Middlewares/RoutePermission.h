#pragma once
// The route-permission filter: a user with rows in ACESSO_METODO may call only
// the routes listed there; everyone else may call every route.
#include "Platform/Http/Pipeline.h"

namespace navro::middlewares {

// Checks the request path without its leading "/" in upper case, path
// parameters included ("/Pedido/12" → "PEDIDO/12"), against the rights of
// the token's user. Requests without a header "token" and exempt routes (see
// ExemptRoutes.h) pass. Refuses with "Não autorizado." (401, legacy kind)
// when the user may not call the route, and also when the check itself fails
// (logged as "Erro ao validar acesso ao método: " + reason).
void RoutePermission(http::Request& req, http::Response& res, const http::Next& next);

// kMayWait when the filter looks the rights up (a header "token" on a route
// that is not exempt); kQuick otherwise.
http::StepCost RoutePermissionCost(const http::Request& req);

}  // namespace navro::middlewares
