#include "Middlewares/RoutePermission.h"

#include "Classes/NAVROError.h"
#include "Middlewares/ExemptRoutes.h"
#include "Middlewares/ServerMetrics.h"
#include "Services/Usuario.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::middlewares {

namespace {
// Whether the rights of the token's user are looked up.
bool ChecksRights(const http::Request& req) {
  return req.headers.contains("token") && !IsSecurityExempt(req);
}
}  // namespace

http::StepCost RoutePermissionCost(const http::Request& req) {
  return ChecksRights(req) ? http::StepCost::kMayWait : http::StepCost::kQuick;
}

void RoutePermission(http::Request& req, http::Response&, const http::Next& next) {
  if (!ChecksRights(req)) {
    next();
    return;
  }
  std::string path = req.path;
  if (path.starts_with('/')) path = utils::UpperCase(std::string_view(path).substr(1));

  bool allowed = false;
  try {
    services::TServiceUsuario usuario;
    allowed = usuario.AcessoMetodo(path, req.header("token"));
  } catch (const std::exception& e) {
    CountIfDatabaseFailure(std::current_exception());
    // A check that cannot be made does not let the request through.
    utils::GravarLogTxt(std::string("Erro ao validar acesso ao método: ") + e.what());
  }
  if (!allowed) throw ENAVROError::New().Error("Não autorizado.").Status(401).ErrorKind(TErrorKind::ekLegacy);
  next();
}

}  // namespace navro::middlewares
