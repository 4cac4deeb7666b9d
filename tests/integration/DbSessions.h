#pragma once
// Engine-specific statements the connection tests use to identify and end
// database sessions, as an administrator would.
#include <cstdint>

#include "Platform/Db/Connection.h"

namespace navro::test {

// The server's identity of the session behind `conn` (Firebird attachment id, PostgreSQL backend pid).
std::int64_t SessionId(db::Connection& conn);
// Ends session `id` from another connection `admin`.
void KillSession(db::Connection& admin, std::int64_t id);
// True while the server still lists session `id`.
bool SessionExists(db::Connection& admin, std::int64_t id);
// Waits until the server no longer lists session `id` (PostgreSQL ends them
// asynchronously). False when it is still there after a generous time.
bool WaitSessionGone(db::Connection& admin, std::int64_t id);

}  // namespace navro::test
