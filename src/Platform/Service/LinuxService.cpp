// Linux host: the server runs in the foreground (under systemd or a shell)
// and stops cleanly on SIGTERM or SIGINT.
#include <csignal>
#include <pthread.h>
#include <sys/resource.h>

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

  // 1000 connections plus database files exceed the usual soft limit of 1024
  // descriptors: raise it to the hard limit.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  if (!callbacks.start()) return 1;
  int received = 0;
  sigwait(&stopSignals, &received);
  return callbacks.stop() ? 0 : 1;
}

// There is no service control manager to ask: the module's own names stay.
bool TakeServiceNameFromManager(std::string&, std::string&) { return false; }

}  // namespace navro::service
