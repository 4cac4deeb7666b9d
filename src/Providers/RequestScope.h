#pragma once
// What the service objects of one request share: one borrowed connection per
// database and the local-table list read from it.
//
// A request's filters and handler run on one worker thread, one after the
// other. The scope is opened for the whole request (middlewares::OpenRequestScope)
// and found through the thread: the token filter's, the permission filter's
// and the handler's service objects then work on one connection, borrowed when
// the first of them needs it (with per-request connections: one connect per
// request) and given back when the request ends, rolled back if anything was
// left open. Service objects made outside a request (tools, tests) borrow
// their own.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Db/Pool.h"
#include "Providers/CompanyTables.h"

namespace navro::providers {

class TRequestScope {
 public:
  // Installs the scope as the current one of this thread (scopes nest).
  TRequestScope();
  // Gives the connections back and restores the previous scope.
  ~TRequestScope();
  TRequestScope(const TRequestScope&) = delete;
  TRequestScope& operator=(const TRequestScope&) = delete;

  // The scope of the request this thread is running, or null.
  static TRequestScope* Current();

  // The connection to the database of `params`, borrowed on first use.
  // Throws DbError when none can be had.
  db::Connection& ConnectionFor(const db::ConnectionParams& params, const db::PoolOptions& pool);
  // The local-table list of that database, read on first use.
  std::shared_ptr<const TLocalTables> LocalTablesFor(const db::ConnectionParams& params, const db::PoolOptions& pool);

  // A value worked out once per request under `key` and shared by the
  // request's service objects (the stored tokens, which the token filter and
  // the permission filter both need). `compute` runs on the first call; a
  // failure is not remembered.
  template <class T>
  const T& Remember(const std::string& key, const std::function<T()>& compute) {
    auto it = memos_.find(key);
    if (it == memos_.end()) it = memos_.emplace(key, compute()).first;
    return std::any_cast<const T&>(it->second);
  }

 private:
  struct Borrowed {
    std::string key;
    db::PooledConnection connection;
    std::shared_ptr<const TLocalTables> locals;
  };
  Borrowed& EntryFor(const db::ConnectionParams& params, const db::PoolOptions& pool);

  std::vector<Borrowed> borrowed_;
  std::map<std::string, std::any> memos_;
  TRequestScope* previous_;
};

}  // namespace navro::providers
