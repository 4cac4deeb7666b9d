#pragma once
// The counter store of the rate limiter: counts requests per key in fixed
// windows.
#include <chrono>
#include <string>

namespace navro::store {

using TimePoint = std::chrono::steady_clock::time_point;

// One counter: the requests counted in its window and when the window ends.
struct TMemory {
  int Count = 0;
  TimePoint DateTime{};
};

// The result of a count: the requests counted in the current window, this one
// included, and the time left in the window.
struct TStoreCallback {
  int Current = 0;
  std::chrono::milliseconds ResetTime{0};
};

// Implementations are shared by all request threads: every operation is safe
// to call concurrently.
class IStore {
 public:
  virtual ~IStore() = default;
  // Counts one request of `key`.
  virtual TStoreCallback Incr(const std::string& key) = 0;
  // Gives back one count of `key` (never below 0; a key without counter is left alone).
  virtual void Decrement(const std::string& key) = 0;
  // Forgets every counter.
  virtual void ResetAll() = 0;
  // Window length in seconds for windows that start from now on.
  virtual void SetTimeout(int seconds) = 0;
};

}  // namespace navro::store
