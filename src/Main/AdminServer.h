#pragma once
// The admin port: a second listener for operators (health checks, metrics),
// apart from the business API. It has no token, permission or rate-limit
// filters, so it is off unless "[Servico2] PortaAdmin" names a port and it
// binds to loopback unless "[Servico2] EnderecoAdmin" names another address.
// Its routes are registered by RegisterAdminRoutes (Main/AdminRoutes.h).
#include <memory>
#include <string>

#include "Platform/Http/Pipeline.h"
#include "Platform/Http/Server.h"

namespace navro {

struct AdminSettings {
  int port = 0;                        // 0: the admin port is off
  std::string address = "127.0.0.1";   // the interface it binds to
};

// "[Servico2] PortaAdmin" (0, absent or not a number: off) and
// "[Servico2] EnderecoAdmin" (default "127.0.0.1") of VX.ini.
AdminSettings ReadAdminSettings();

class TAdminServer {
 public:
  // Builds the admin pipeline with every admin route.
  TAdminServer();
  ~TAdminServer();

  // Starts listening when the settings name a port. Throws std::runtime_error
  // when the port cannot be opened.
  void Start(const AdminSettings& settings);
  // Stops listening (nothing when it never started).
  void Stop();
  bool Listening() const;
  int Port() const;

  const http::Pipeline& Pipeline() const { return pipeline_; }

 private:
  http::Pipeline pipeline_;
  std::unique_ptr<http::HttpServer> server_;
};

}  // namespace navro
