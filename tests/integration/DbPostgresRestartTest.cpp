// A PostgreSQL restart under a running pool: borrowers get working
// connections again. Runs a private cluster (scripts/start-postgres.sh on a
// free port) so that restarting it disturbs no other test.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/Db/Pool.h"
#include "RouteTestHelpers.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using namespace std::chrono_literals;

int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// A throw-away cluster, stopped and removed however the test ends.
class PrivateCluster {
 public:
  PrivateCluster() : port_(FreePort()) {
    dir_ = std::filesystem::temp_directory_path() / ("navro-pg-restart-" + std::to_string(::getpid()));
    started_ = run("start-postgres.sh");
  }
  ~PrivateCluster() { run("stop-postgres.sh --remove"); }

  bool started() const { return started_; }
  int port() const { return port_; }
  // Restarts the server (fast shutdown: sessions are ended) and waits until it is up.
  bool restart() const {
    std::string pgCtl = "/usr/lib/postgresql/15/bin/pg_ctl -D '" + dir_.string() + "' -m fast -w restart >/dev/null";
    if (::getuid() == 0) pgCtl = "runuser -u postgres -- " + pgCtl;
    return std::system(pgCtl.c_str()) == 0;
  }

 private:
  bool run(const std::string& script) const {
    std::string cmd = "NAVRO_PG_DIR='" + dir_.string() + "' NAVRO_PG_PORT=" + std::to_string(port_) + " '" +
                      NAVRO_SOURCE_DIR + "/scripts/" + script.substr(0, script.find(' ')) + "'" +
                      (script.find(' ') == std::string::npos ? "" : script.substr(script.find(' '))) + " >/dev/null";
    return std::system(cmd.c_str()) == 0;
  }

  int port_;
  std::filesystem::path dir_;
  bool started_ = false;
};

TEST(PostgresRestartTest, PooledConnectionsWorkAgainAfterTheServerRestarts) {
  if (TestEngine() != Engine::Postgres) GTEST_SKIP() << "PostgreSQL runs only (NAVRO_TEST_DB=pg)";
  PrivateCluster cluster;
  if (!cluster.started()) NAVRO_SKIP_UNLESS_CI("could not start a private PostgreSQL cluster (postgresql-15 missing?)");
  db::ConnectionParams params = PostgresServerParams();
  params.host = "localhost";
  params.port = cluster.port();
  params.database = "postgres";
  db::PoolOptions options;
  options.validateIdleAfter = 0ms;  // the restart may take less than the default second

  // Two connections: one idle in the pool, one borrowed while the server restarts.
  db::PooledConnection borrowed = db::Acquire(params, options);
  { db::PooledConnection idle = db::Acquire(params, options); }

  ASSERT_TRUE(cluster.restart());

  // The borrowed one fails as lost, and goes away when returned.
  try {
    borrowed->open("SELECT 1");
    FAIL() << "the session ended with the restart";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.connectionLost()) << e.what();
  }
  borrowed = db::PooledConnection();

  // The borrower after the restart never sees the dead idle connections.
  for (int i = 0; i < 3; ++i) {
    db::PooledConnection c = db::Acquire(params, options);
    EXPECT_NO_THROW(c->open("SELECT 1")) << "borrow " << i;
  }
  db::CloseIdleConnections(params);
}

}  // namespace
}  // namespace navro::test
