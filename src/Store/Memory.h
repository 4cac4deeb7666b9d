#pragma once
// The in-memory counter store: fixed windows per key, kept for the life of
// the process.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "Store/Intf.h"

namespace navro::store {

class TMemoryStore : public IStore {
 public:
  using Clock = std::function<TimePoint()>;

  // `clock` tells the time (tests inject their own); the steady clock by default.
  explicit TMemoryStore(Clock clock = {});

  // A key's window starts with its first counted request and lasts the
  // timeout, however many requests follow. Counting a key whose window has
  // ended starts a new window (count 1) and drops every other ended window.
  TStoreCallback Incr(const std::string& key) override;
  void Decrement(const std::string& key) override;
  void ResetAll() override;
  void SetTimeout(int seconds) override;

  // Number of keys held (ended windows stay until a purge).
  std::size_t Size() const;

 private:
  TStoreCallback IncrLocked(const std::string& key, TimePoint now);

  int FTimeout = 0;
  std::unordered_map<std::string, TMemory> FList;
  Clock FClock;
};

}  // namespace navro::store
