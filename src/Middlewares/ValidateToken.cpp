#include "Middlewares/ValidateToken.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "Classes/NAVROError.h"
#include "Middlewares/ExemptRoutes.h"
#include "Middlewares/ServerMetrics.h"
#include "Services/Autenticacao.h"
#include "Services/ValidateToken.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"
#include "Utils/MaskSecret.h"
#include "Utils/Text.h"

namespace navro::middlewares {

namespace {

std::atomic<bool> validateToken{false};

[[noreturn]] void Refuse(const std::string& message) {
  throw ENAVROError::New().Error(message).Status(401).ErrorKind(TErrorKind::ekLegacy);
}

// The port the server listens on, worked out from VX.ini as the service host
// does at start (it listens on exactly one port).
int ListeningPort() {
  const int portaHttps = utils::IniToInt(utils::LerIni("Servico2", "PortaHttps", ""), 0);
  const int port = portaHttps > 0 ? portaHttps : utils::IniToInt(utils::LerIni("Servico2", "Porta", ""), 211);
  return port < 1 ? 9000 : port;
}

void LogRequest(const http::Request& req) {
  try {
    if (utils::LerIni("Servico2", "logConsumo", "N") != "S") return;
    utils::GravarLogTxt("Requisição recebida na porta: " + std::to_string(ListeningPort()) +
                        ". IP Client: " + req.clientAddress + " Método: " + req.path +
                        " Token: " + utils::MaskSecret(req.header("token")));
  } catch (...) {
    // The request log never stops a request.
  }
}

// Whether the request's token is looked up among the stored tokens.
bool ChecksToken(const http::Request& req) { return ValidateTokenOn() && !IsSecurityExempt(req); }

}  // namespace

void SetValidateToken(bool on) { validateToken.store(on); }
bool ValidateTokenOn() { return validateToken.load(); }

http::StepCost ValidateTokenCost(const http::Request& req) {
  return ChecksToken(req) ? http::StepCost::kMayWait : http::StepCost::kQuick;
}

void ValidateToken(http::Request& req, http::Response&, const http::Next& next) {
  LogRequest(req);
  if (!ChecksToken(req)) {
    next();
    return;
  }

  {
    std::optional<services::TServiceValidateToken> service;
    std::vector<std::string> tokens;
    try {
      service.emplace();
      tokens = service->GetTokensUsuario();
    } catch (const std::exception& e) {
      CountIfDatabaseFailure(std::current_exception());
      utils::GravarLogTxt(std::string("Erro ao validar token: ") + e.what());
      Refuse(std::string("Não autorizado: ") + e.what());
    }

    if (!req.headers.contains("token")) {
      utils::GravarLogTxt("Token não informado.");
      Refuse("Token inválido.");
    }
    const std::string& token = req.header("token");
    if (std::none_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return utils::EqualsNoCase(t, token); })) {
      utils::GravarLogTxt("Token não autorizado: " + utils::MaskSecret(token));
      Refuse("Token não autorizado.");
    }

    if (req.header("navro-source") == "navro-gestao") {
      std::string codigo;
      if (!service->TokenAppValido(token, codigo)) {
        service.reset();
        services::TServiceAutenticacao autenticacao;
        std::string renewed = token;
        autenticacao.AtualizarTokenUsuario(codigo, renewed);
      }
    }
  }
  next();
}

}  // namespace navro::middlewares
