#pragma once
// The process-wide registry of rate-limiter configurations, by identifier.
// Limiters created with the same identifier share one configuration (and so
// one counter store).
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace navro::store {

template <class TConfig>
class TStoreConfig {
 public:
  // The one registry of this configuration type, created on first use.
  static TStoreConfig& Instance() {
    static TStoreConfig instance;
    return instance;
  }

  // Registers `def` under `id` unless the id is taken (the registered entry
  // wins), lets `prepare` complete the registered entry, and returns a copy.
  TConfig Register(const std::string& id, const TConfig& def, const std::function<void(TConfig&)>& prepare) {
    std::lock_guard guard(lock_);
    TConfig& registered = items_.try_emplace(id, def).first->second;
    if (prepare) prepare(registered);
    return registered;
  }

  // A copy of the configuration registered under `id`.
  std::optional<TConfig> Get(const std::string& id) const {
    std::lock_guard guard(lock_);
    auto it = items_.find(id);
    if (it == items_.end()) return std::nullopt;
    return it->second;
  }

  void Save(const std::string& id, const TConfig& config) {
    std::lock_guard guard(lock_);
    items_.insert_or_assign(id, config);
  }

  TStoreConfig(const TStoreConfig&) = delete;
  TStoreConfig& operator=(const TStoreConfig&) = delete;

 private:
  TStoreConfig() = default;
  mutable std::mutex lock_;
  std::map<std::string, TConfig> items_;
};

}  // namespace navro::store
