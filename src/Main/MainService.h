#pragma once
// The service module: builds the request pipeline when created, opens the
// listening port on start and closes it on stop.
#include <memory>
#include <string>

#include "Main/AdminServer.h"
#include "Platform/Http/Pipeline.h"
#include "Platform/Http/Server.h"

namespace navro {

class TMainService {
 public:
  // ServiceCreate: takes the registered service name, reads "LimiteReq",
  // installs the filters in their fixed order and registers every route.
  TMainService();

  // Reads the ports and TLS files and starts listening, and opens the admin
  // port when one is configured. False when the port could not be opened
  // (logged); an admin port that cannot be opened is logged and left closed.
  bool ServiceStart();
  // Stops listening after the requests in flight are answered.
  bool ServiceStop();

  const std::string& Name() const { return name_; }
  const std::string& DisplayName() const { return displayName_; }
  int LimiteReq() const { return limiteReq_; }
  const http::Pipeline& Pipeline() const { return pipeline_; }
  const TAdminServer& Admin() const { return admin_; }

 private:
  void ServiceCreate();
  void StartAdminPort();

  std::string name_ = "MainService";
  std::string displayName_ = "NAVROServidorAPL";
  int limiteReq_ = 0;
  http::Pipeline pipeline_;
  std::unique_ptr<http::HttpServer> server_;
  TAdminServer admin_;
};

}  // namespace navro
