#pragma once
// What the connection pool of a database holds right now, for monitoring.
#include <cstddef>

#include "Platform/Db/Connection.h"

namespace navro::db {

struct PoolStats {
  std::size_t open = 0;     // live connections, idle or lent out
  std::size_t inUse = 0;    // lent out (or being opened for a borrower)
  std::size_t waiting = 0;  // borrowers waiting for a free connection
};

// The pool of that database (see Pool.h); all zero before its first borrow
// and when connections are not pooled.
PoolStats StatsOf(const ConnectionParams& params);

// A statement that every database of the dialect answers at once with one
// row; used to check that a connection is alive.
const char* PingSql(Dialect dialect);

}  // namespace navro::db
