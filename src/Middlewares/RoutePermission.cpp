#include "Middlewares/RoutePermission.h"

#include "Classes/NAVROError.h"
#include "Middlewares/ExemptRoutes.h"
#include "Services/Usuario.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::middlewares {

void RoutePermission(http::Request& req, http::Response&, const http::Next& next) {
  std::string path = req.path;
  if (path.starts_with('/')) path = utils::UpperCase(std::string_view(path).substr(1));

  if (IsExempt(req, kSecurityExemptTexts) || !req.headers.contains("token")) {
    next();
    return;
  }

  bool allowed = false;
  try {
    services::TServiceUsuario usuario;
    allowed = usuario.AcessoMetodo(path, req.header("token"));
  } catch (const std::exception& e) {
    // A check that cannot be made does not let the request through.
    utils::GravarLogTxt(std::string("Erro ao validar acesso ao método: ") + e.what());
  }
  if (!allowed) throw ENAVROError::New().Error("Não autorizado.").Status(401).ErrorKind(TErrorKind::ekLegacy);
  next();
}

}  // namespace navro::middlewares
