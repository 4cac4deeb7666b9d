// Linux host: the server runs in the foreground (under systemd or a shell)
// and stops cleanly on SIGTERM or SIGINT.
#include <csignal>
#include <pthread.h>

#include "Platform/Service/ServiceHost.h"

namespace navro::service {

int RunService(const std::string&, const std::string&, const ServiceCallbacks& callbacks, int, char**) {
  // Block the stop signals before any thread starts, so every thread inherits
  // the mask and only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  if (!callbacks.start()) return 1;
  int received = 0;
  sigwait(&stopSignals, &received);
  return callbacks.stop() ? 0 : 1;
}

// There is no service control manager to ask: the module's own names stay.
bool TakeServiceNameFromManager(std::string&, std::string&) { return false; }

}  // namespace navro::service
