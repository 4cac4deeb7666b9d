#pragma once
// The statements a connection keeps prepared, keyed by their SQL text, the
// least recently used dropped first.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace navro::db {

// An LRU map from SQL text to what a driver keeps for that statement. Not
// thread-safe, like the connection that owns it. Entries are only ever moved
// as list nodes, so a pointer to one stays valid until it is erased or evicted.
template <typename Entry>
class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

  // The entry of `sql`, now the most recently used; null when absent.
  Entry* find(std::string_view sql) {
    auto it = index_.find(sql);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->second;
  }

  // Adds the entry of `sql` (which must be absent) as the most recently used.
  // The cache may hold more than its capacity until trim() is called.
  Entry& add(std::string sql, Entry entry) {
    entries_.emplace_front(std::move(sql), std::move(entry));
    index_.emplace(std::string_view(entries_.front().first), entries_.begin());
    return entries_.front().second;
  }

  // Removes the least recently used entries beyond the capacity, passing each
  // to `evicted` before it is destroyed.
  template <typename OnEvicted>
  void trim(OnEvicted&& evicted) {
    while (entries_.size() > capacity_) {
      auto last = std::prev(entries_.end());
      index_.erase(std::string_view(last->first));
      evicted(last->second);
      entries_.erase(last);
    }
  }

  // Removes the entry of `sql`, passing it to `removed` first; nothing when absent.
  template <typename OnRemoved>
  void erase(std::string_view sql, OnRemoved&& removed) {
    auto it = index_.find(sql);
    if (it == index_.end()) return;
    auto node = it->second;
    index_.erase(it);
    removed(node->second);
    entries_.erase(node);
  }

  void clear() {
    index_.clear();
    entries_.clear();
  }

  std::size_t size() const { return entries_.size(); }

 private:
  using Entries = std::list<std::pair<std::string, Entry>>;
  std::size_t capacity_;
  Entries entries_;  // most recently used first
  std::unordered_map<std::string_view, typename Entries::iterator> index_;  // views into entries_' keys
};

}  // namespace navro::db
