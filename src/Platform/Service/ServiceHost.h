#pragma once
// Runs the server under the platform's service framework.
#include <functional>
#include <string>

namespace navro::service {

struct ServiceCallbacks {
  std::function<bool()> start;  // opens the listening port; false when it failed
  std::function<bool()> stop;   // stops listening, waits for requests in flight
};

// Linux: runs in the foreground until SIGTERM or SIGINT, then calls stop; returns the exit code.
// Windows: hands control to the service control manager (install/uninstall switches as documented there).
int RunService(const std::string& serviceName, const std::string& displayName, const ServiceCallbacks& callbacks,
               int argc, char** argv);

// The service's registered name and display name, found by the path of the running executable among
// the installed services. Returns false (leaving both untouched) when not found or on any failure.
bool TakeServiceNameFromManager(std::string& serviceName, std::string& displayName);

}  // namespace navro::service
