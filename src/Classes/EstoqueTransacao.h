#pragma once
// The transaction a stock write runs in. Concurrent movements of one product
// queue on the product's row; Firebird answers the one that waited with an
// update conflict (or a lock time-out) instead of carrying on, and PostgreSQL
// may break a deadlock between two multi-product writes. Such a write is
// simply run again from its start.
#include <functional>

#include "Platform/Db/Connection.h"

namespace navro::classes {

// True for a failure that another attempt of the whole transaction may not
// meet: an update conflict, a lock time-out, a deadlock, a serialization failure.
bool ConflitoDeConcorrencia(const db::DbError& e);

// Runs `escrita` in a transaction of its own on `conn` and commits it; on a
// concurrency conflict rolls back and runs it again (a bounded number of
// times). Any other failure rolls back and propagates: nothing of the write
// stays. When `conn` already has a transaction open, `escrita` simply joins
// it: the owner of that transaction commits, rolls back or repeats.
void EmTransacao(db::Connection& conn, const std::function<void()>& escrita);

}  // namespace navro::classes
