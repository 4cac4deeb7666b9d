/*
 * Keeps fixed-window counters per key in a map, guarded by one lock shared by every store. Incr
 * reads the clock, then IncrLocked creates, counts or renews the key's window under the lock. Each
 * entry keeps its own end time, so SetTimeout affects only windows created later.
 */
#include "Store/Memory.h"

#include <mutex>

namespace navro::store {

namespace {
// Guards every store's counters. One lock for all stores: the stores are few
// and the critical sections a map lookup.
std::mutex& StoreLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

TMemoryStore::TMemoryStore(Clock clock) : FClock(std::move(clock)) {
  // An empty clock falls back to the steady clock, so FClock is always callable.
  if (!FClock) FClock = [] { return std::chrono::steady_clock::now(); };
}

TStoreCallback TMemoryStore::Incr(const std::string& key) {
  const TimePoint now = FClock();
  std::lock_guard guard(StoreLock());
  return IncrLocked(key, now);
}

TStoreCallback TMemoryStore::IncrLocked(const std::string& key, TimePoint now) {
  auto it = FList.find(key);
  if (it == FList.end())
    it = FList.emplace(key, TMemory{0, now + std::chrono::seconds(FTimeout)}).first;

  // For example, with timeout 60, a window opened at 0 ends at 60; a request at 61 starts a new
  // window ending at 121 with count 1. The re-created entry is never past its end, so the
  // recursion goes one level deep.
  if (now > it->second.DateTime) {
    FList.erase(it);
    TStoreCallback counted = IncrLocked(key, now);
    // The new entry ends no earlier than now, so it survives this purge, even with timeout 0.
    std::erase_if(FList, [now](const auto& entry) { return now > entry.second.DateTime; });
    return counted;
  }

  ++it->second.Count;
  return TStoreCallback{it->second.Count,
                        std::chrono::duration_cast<std::chrono::milliseconds>(it->second.DateTime - now)};
}

void TMemoryStore::Decrement(const std::string& key) {
  std::lock_guard guard(StoreLock());
  auto it = FList.find(key);
  // A count never drops below zero, and a missing key is not created.
  if (it != FList.end() && it->second.Count > 0) --it->second.Count;
}

void TMemoryStore::ResetAll() {
  std::lock_guard guard(StoreLock());
  FList.clear();
}

void TMemoryStore::SetTimeout(int seconds) {
  std::lock_guard guard(StoreLock());
  FTimeout = seconds > 0 ? seconds : 0;  // a negative window would never start
}

std::size_t TMemoryStore::Size() const {
  std::lock_guard guard(StoreLock());
  return FList.size();
}

}  // namespace navro::store
