#include "Main/AdminServer.h"

#include "Main/AdminRoutes.h"
#include "Utils/Ini.h"

namespace navro {

AdminSettings ReadAdminSettings() {
  AdminSettings settings;
  settings.port = utils::IniToInt(utils::LerIni("Servico2", "PortaAdmin", ""), 0);
  if (settings.port < 0) settings.port = 0;
  const std::string address = utils::LerIni("Servico2", "EnderecoAdmin", "");
  if (!address.empty()) settings.address = address;
  return settings;
}

TAdminServer::TAdminServer() { RegisterAdminRoutes(pipeline_.router()); }

TAdminServer::~TAdminServer() { Stop(); }

void TAdminServer::Start(const AdminSettings& settings) {
  if (settings.port <= 0) return;
  http::ServerOptions options;
  options.host = settings.address;
  options.port = settings.port;
  // A handful of scrapers and probes, not the business load.
  options.maxConnections = 32;
  options.ioThreads = 1;
  options.workerThreads = 2;
  auto server = std::make_unique<http::HttpServer>(pipeline_);
  server->start(options);
  server_ = std::move(server);
}

void TAdminServer::Stop() {
  if (server_ && server_->listening()) server_->stop();
  server_.reset();
}

bool TAdminServer::Listening() const { return server_ && server_->listening(); }

int TAdminServer::Port() const { return server_ ? server_->port() : 0; }

}  // namespace navro
