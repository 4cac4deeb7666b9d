// A session that the server ends is reported as a lost connection, per driver.
#include "DbDriverParam.h"
#include "DbSessions.h"

namespace navro::test {
namespace {

using ConnectionLossTest = DriverTest;

TEST_P(ConnectionLossTest, ASessionEndedByTheServerMarksTheConnectionUnhealthy) {
  auto victim = connect();
  auto admin = database().connect();
  const std::int64_t id = SessionId(*victim);
  KillSession(*admin, id);
  ASSERT_TRUE(WaitSessionGone(*admin, id));

  try {
    victim->open(engine() == Engine::Firebird ? "SELECT 1 FROM RDB$DATABASE" : "SELECT 1");
    FAIL() << "a statement on an ended session must fail";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.connectionLost()) << e.what();
  }
  EXPECT_FALSE(victim->healthy());
  // Closing it is harmless.
  EXPECT_NO_THROW(victim.reset());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ConnectionLossTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
