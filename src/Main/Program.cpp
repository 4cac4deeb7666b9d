// Program entry: creates the service module (which builds the pipeline),
// checks the database and hands control to the platform's service host.
#include "Main/MainService.h"
#include "Main/StartupDatabase.h"
#include "Platform/Service/ServiceHost.h"

int main(int argc, char** argv) {
  navro::TMainService service;
  navro::PrepareStartupDatabase();
  navro::service::ServiceCallbacks callbacks{
      [&service] { return service.ServiceStart(); },
      [&service] { return service.ServiceStop(); },
  };
  return navro::service::RunService(service.Name(), service.DisplayName(), callbacks, argc, argv);
}
