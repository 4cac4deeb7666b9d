#pragma once
// The token filter: admits a request only when its header "token" holds a
// token stored for some user in ACESSO_USUARIOS. Requests to the login,
// version and connection-test routes pass unchecked (see ExemptRoutes.h).
#include "Platform/Http/Pipeline.h"

namespace navro::middlewares {

// Switches the token check on or off (off when the program starts; the
// service host turns it on before listening). While off the filter only
// writes its request log line.
void SetValidateToken(bool on);
bool ValidateTokenOn();

// Writes the request log line when [Servico2] "logConsumo" is "S" (the token
// masked), then refuses with 401 (legacy kind):
//   "Não autorizado: " + reason  when the stored tokens cannot be read or there are none;
//   "Token inválido."            without a header "token";
//   "Token não autorizado."      when the token is not stored (compared without regard to case).
// For the management client ("navro-source" = "navro-gestao") an app token
// past its activity window is renewed. The database work is done before the
// request is passed on and its connection returned.
void ValidateToken(http::Request& req, http::Response& res, const http::Next& next);

// kMayWait when the filter looks the token up (the check is on and the route
// is not exempt); kQuick otherwise: the request log line is written either way.
http::StepCost ValidateTokenCost(const http::Request& req);

}  // namespace navro::middlewares
