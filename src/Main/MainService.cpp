#include "Main/MainService.h"

#include <filesystem>

#include "Main/Routes.h"
#include "Middlewares/HandleException.h"
#include "Middlewares/RateLimit.h"
#include "Middlewares/RequestScope.h"
#include "Middlewares/RoutePermission.h"
#include "Middlewares/ServerMetrics.h"
#include "Middlewares/ValidateToken.h"
#include "Platform/Http/Filters.h"
#include "Platform/Service/ServiceHost.h"
#include "Store/Redis.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro {

namespace fs = std::filesystem;

TMainService::TMainService() { ServiceCreate(); }

void TMainService::ServiceCreate() {
  service::TakeServiceNameFromManager(name_, displayName_);
  limiteReq_ = utils::IniToInt(utils::LerIni("Servico2", "LimiteReq", ""), 0);

  middlewares::SetValidateToken(true);

  http::CorsSettings cors;
  cors.allowedOrigin = "*";
  cors.allowCredentials = "true";
  cors.allowedHeaders = "Content-Type, accept, authorization, origin, token, navro-source";
  cors.allowedMethods = "PUT, POST, GET, DELETE, PATCH";

  // The order of the filters is part of the interface: preflights and bad
  // JSON are answered before the exception filter, everything after it ends
  // in the JSON error body. Each filter comes with its cost for a request:
  // a request that reaches only quick steps is answered on the I/O thread.
  pipeline_.use(http::CorsFilter(cors), http::CorsCost);
  pipeline_.use(http::JsonBodyFilter("UTF-8"), http::JsonBodyCost);
  pipeline_.use(middlewares::HandleException, http::AlwaysQuick);
  // Not a filter of its own: the service objects of the filters below and of
  // the handler share the one connection this opens for the request. Quick:
  // nothing is borrowed until a service object needs the database.
  pipeline_.use(middlewares::OpenRequestScope, http::AlwaysQuick);
  // In memory (no store given) the limiter is quick; over Redis a count is a
  // network round trip, so a counted request needs a worker thread.
  if (limiteReq_ > 0) {
    if (utils::EqualsNoCase(utils::LerIni("Servico2", "LimiteStore", ""), "REDIS")) {
      auto redis = std::make_shared<store::TRedisStore>(store::RedisSettingsFromIni());
      pipeline_.use(middlewares::THorseRateLimit::New("", limiteReq_, 60, "", redis), middlewares::RateLimitWaitCost);
    } else {
      pipeline_.use(middlewares::THorseRateLimit::New("", limiteReq_, 60, "", nullptr), http::AlwaysQuick);
    }
  }
  pipeline_.use(middlewares::ValidateToken, middlewares::ValidateTokenCost);
  pipeline_.use(middlewares::RoutePermission, middlewares::RoutePermissionCost);
  pipeline_.use(http::OctetStreamFilter(), http::AlwaysQuick);

  RegisterRoutes(pipeline_.router());
  middlewares::RegisterServerMetrics();
  pipeline_.observe(middlewares::CountRequest);
}

bool TMainService::ServiceStart() {
  const int porta = utils::IniToInt(utils::LerIni("Servico2", "Porta", ""), 211);
  const int portaHttps = utils::IniToInt(utils::LerIni("Servico2", "PortaHttps", ""), 0);

  http::ServerOptions options;
  options.port = porta;
  if (portaHttps > 0) {
    options.port = portaHttps;
    const fs::path folder = utils::ExecutableFolder();
    const fs::path cert = utils::FindCaseInsensitive(folder, "Certificado\\certificado_dominio.crt");
    const fs::path key = utils::FindCaseInsensitive(folder, "Certificado\\chave_dominio.key");
    std::error_code ec;
    if (!fs::exists(cert, ec)) utils::GravarLogTxt("ERRO - certificado_dominio.crt não encontrado.");
    if (!fs::exists(key, ec)) utils::GravarLogTxt("ERRO - chave_dominio.key não encontrado.");
    options.tls = true;
    options.certificateFile = cert.string();
    options.privateKeyFile = key.string();
  }
  if (options.port < 1) options.port = 9000;
  options.maxConnections = 1000;
  options.listenQueue = 15;

  StartAdminPort();
  server_ = std::make_unique<http::HttpServer>(pipeline_);
  try {
    server_->start(options);
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("ERRO - ") + e.what());
    return false;
  }
  utils::GravarLogTxt("Servidor iniciado na porta " + std::to_string(options.port) + (options.tls ? " (HTTPS)." : "."));
  return true;
}

void TMainService::StartAdminPort() {
  const AdminSettings settings = ReadAdminSettings();
  if (settings.port <= 0) return;
  try {
    admin_.Start(settings);
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("ERRO - porta de administração: ") + e.what());
    return;
  }
  utils::GravarLogTxt("Porta de administração " + std::to_string(admin_.Port()) + " em " + settings.address + ".");
}

bool TMainService::ServiceStop() {
  if (server_) server_->stop();
  admin_.Stop();
  utils::GravarLogTxt("Servidor parado.");
  return true;
}

}  // namespace navro
