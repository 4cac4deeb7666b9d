/*
 * Implements the session helpers by branching on the connection's dialect. Firebird uses
 * CURRENT_CONNECTION and the MON$ATTACHMENTS monitoring table; every other dialect gets
 * PostgreSQL's pg_backend_pid, pg_terminate_backend and pg_stat_activity. Each result is read from
 * the first column of the first row as an integer. WaitSessionGone only polls SessionExists
 * through WaitUntil, so it needs an admin connection that outlives the session it watches.
 */
#include "DbSessions.h"

#include "ServerProcess.h"

namespace navro::test {

namespace {
bool IsFirebird(db::Connection& conn) { return conn.dialect() == db::Dialect::FB; }

// Takes an int64 or a double. Any other value, null included, gives -1, which SessionExists reads
// as "no such session" because the count is not above zero.
std::int64_t AsInt(const db::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return -1;
}
}  // namespace

std::int64_t SessionId(db::Connection& conn) {
  auto ds = conn.open(IsFirebird(conn) ? "SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"
                                       : "SELECT pg_backend_pid() AS ID");
  return AsInt(ds.value(0));
}

void KillSession(db::Connection& admin, std::int64_t id) {
  db::Query q(IsFirebird(admin) ? "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"
                                : "SELECT pg_terminate_backend(:ID)");
  // The id is bound as a parameter. PostgreSQL terminates the backend through a SELECT, while
  // Firebird deletes the attachment's monitoring row.
  admin.execute(q.bind("ID", id));
}

bool SessionExists(db::Connection& admin, std::int64_t id) {
  // Firebird's monitoring tables are a snapshot per transaction: automatic
  // commit gives every query a fresh one.
  db::Query q(IsFirebird(admin) ? "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"
                                : "SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = :ID");
  return AsInt(admin.open(q.bind("ID", id)).value(0)) > 0;
}

bool WaitSessionGone(db::Connection& admin, std::int64_t id) {
  // Gives up when WaitUntil reaches its limit of 30000 and the server still lists the session;
  // callers then see false.
  return WaitUntil([&] { return !SessionExists(admin, id); }, 30000);
}

}  // namespace navro::test
