#pragma once
// Logs the outages of a remote dependency without flooding the log: while it
// stays down, one line per period however many requests fail, and one line
// when it answers again.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "Store/Intf.h"

namespace navro::store {

class TOutageLog {
 public:
  using Clock = std::function<TimePoint()>;
  using Sink = std::function<void(const std::string&)>;

  // `clock` and `sink` default to the steady clock and the text log; tests
  // inject their own.
  explicit TOutageLog(std::chrono::seconds period, Clock clock = {}, Sink sink = {});

  // A failed call: writes `message` unless a failure was written less than
  // one period ago (a dependency that comes and goes writes one line per
  // period, not one per change).
  void Failed(const std::string& message);
  // A successful call: writes `message` when the outage it ends was written.
  void Succeeded(const std::string& message);

 private:
  std::chrono::seconds FPeriod;
  Clock FClock;
  Sink FSink;
  std::mutex FLock;
  bool FOutageLogged = false;  // the current outage's line was written
  bool FLoggedOnce = false;
  TimePoint FLastLogged{};
};

}  // namespace navro::store
