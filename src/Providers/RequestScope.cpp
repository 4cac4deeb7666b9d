#include "Providers/RequestScope.h"

namespace navro::providers {

namespace {
thread_local TRequestScope* current = nullptr;
}

TRequestScope::TRequestScope() : previous_(current) { current = this; }

TRequestScope::~TRequestScope() {
  current = previous_;
  // Connections go back in the reverse order of borrowing (PooledConnection
  // rolls back an open transaction and discards a broken connection).
  while (!borrowed_.empty()) borrowed_.pop_back();
}

TRequestScope* TRequestScope::Current() { return current; }

TRequestScope::Borrowed& TRequestScope::EntryFor(const db::ConnectionParams& params, const db::PoolOptions& pool) {
  const std::string key = params.key();
  for (auto& entry : borrowed_)
    if (entry.key == key) return entry;
  Borrowed entry{key, db::Acquire(params, pool), nullptr};
  borrowed_.push_back(std::move(entry));
  return borrowed_.back();
}

db::Connection& TRequestScope::ConnectionFor(const db::ConnectionParams& params, const db::PoolOptions& pool) {
  return *EntryFor(params, pool).connection;
}

std::shared_ptr<const TLocalTables> TRequestScope::LocalTablesFor(const db::ConnectionParams& params,
                                                                  const db::PoolOptions& pool) {
  Borrowed& entry = EntryFor(params, pool);
  if (!entry.locals) entry.locals = TLocalTables::Load(*entry.connection);
  return entry.locals;
}

}  // namespace navro::providers
