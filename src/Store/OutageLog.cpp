/*
 * Throttles outage lines. Failed writes at most one line per period through the sink, and
 * Succeeded writes one only after a failure line was written. Flags and time change under the
 * lock, and the sink is called outside it.
 */
#include "Store/OutageLog.h"

#include "Utils/LogTxt.h"

namespace navro::store {

TOutageLog::TOutageLog(std::chrono::seconds period, Clock clock, Sink sink)
    : FPeriod(period), FClock(std::move(clock)), FSink(std::move(sink)) {
  if (!FClock) FClock = [] { return std::chrono::steady_clock::now(); };
  if (!FSink) FSink = [](const std::string& line) { utils::GravarLogTxt(line); };
}

void TOutageLog::Failed(const std::string& message) {
  const TimePoint now = FClock();
  {
    std::lock_guard guard(FLock);
    // The first failure ever is always written; later ones are dropped until a full period has
    // passed since the last written one.
    if (FLoggedOnce && now - FLastLogged < FPeriod) return;
    FOutageLogged = true;
    FLoggedOnce = true;
    FLastLogged = now;
  }
  FSink(message);
}

void TOutageLog::Succeeded(const std::string& message) {
  {
    std::lock_guard guard(FLock);
    if (!FOutageLogged) return;
    FOutageLogged = false;
  }
  FSink(message);
}

}  // namespace navro::store
