/*
 * Creates a throwaway database for the engine chosen by NAVRO_TEST_DB and drops it again in the
 * destructor. Each name carries the process id and a per-process counter. Firebird gets a file in
 * a new temporary folder with forced writes turned off, and PostgreSQL gets a database on the
 * server named by the environment. Before a process makes its first database for an engine, it
 * removes those left by test processes that no longer run. DatabaseTest keeps one database per
 * suite and, in SetUp, turns a failed creation into a skip or a failure of each test.
 */
#include "TestDatabase.h"

#include <ibase.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "Platform/Db/Pool.h"
#include "Platform/Db/Setup.h"
#include "Utils/Text.h"

namespace navro::test {

namespace {

// An empty variable counts as unset, so NAVRO_PG_PORT set to nothing still gives 55432.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string(fallback);
}

std::string UniqueSuffix() {
  static std::atomic<int> counter{0};
  // For pid 4242 the second call gives 4242_2. The atomic counter keeps concurrent creations
  // apart, and OwnerIsGone reads the pid back from this form.
  return std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// Test databases need not survive a power cut: without forced writes every
// commit (DDL above all) is many times faster.
void DisableForcedWrites(const db::ConnectionParams& p) {
  // Each entry of the parameter block is a tag, a one-byte length and its bytes. Here that is the
  // user name, then force_write with length 1 and value 0.
  std::string dpb{static_cast<char>(isc_dpb_version1), static_cast<char>(isc_dpb_user_name),
                  static_cast<char>(p.user.size())};
  dpb += p.user;
  dpb += {static_cast<char>(isc_dpb_force_write), 1, 0};
  ISC_STATUS_ARRAY status;
  isc_db_handle db = 0;
  isc_attach_database(status, 0, p.database.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
  // A set first status word with a non-zero error code means the attach failed, so there is no
  // handle to detach.
  if (status[0] == 1 && status[1]) return;  // only slower
  isc_detach_database(status, &db);
}

// The test process that named a leftover "..._<pid>_<n>" is gone.
bool OwnerIsGone(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = name.substr(prefix.size());
  std::size_t sep = rest.find('_');
  // A name such as navro-test-4242_3 yields pid 4242. A name whose pid part is empty, has no '_'
  // after it, or holds a non-digit is left alone.
  if (sep == 0 || sep == std::string_view::npos) return false;
  pid_t pid = 0;
  for (char c : rest.substr(0, sep)) {
    if (c < '0' || c > '9') return false;
    pid = pid * 10 + (c - '0');
  }
  // Signal 0 only probes the pid. ESRCH means there is no such process, and any other failure,
  // such as no permission, counts as still running.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Test processes that were killed leave their databases behind: the first
// database of a process removes those of processes that no longer run.
void RemoveLeftovers(Engine engine) {
  static std::once_flag once[2];
  // There is one flag per engine, with index 1 for PostgreSQL, so each engine's clean-up runs at
  // most once per process even when several suites create databases.
  std::call_once(once[engine == Engine::Postgres ? 1 : 0], [engine] {
    try {
      if (engine == Engine::Firebird) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
          if (OwnerIsGone(entry.path().filename().string(), "navro-test-")) std::filesystem::remove_all(entry.path(), ec);
        return;
      }
      db::ConnectionParams server = PostgresServerParams();
      if (server.host != "localhost" && server.host != "127.0.0.1") return;  // pids of this machine only
      server.database = "postgres";
      auto conn = db::Connect(server);
      // The escaped underscores match literally, because a bare '_' in LIKE matches any character.
      db::DataSet names = conn->open("SELECT datname AS NOME FROM pg_database WHERE datname LIKE 'navro\\_test\\_%'");
      for (names.first(); !names.eof(); names.next()) {
        const std::string* name = std::get_if<std::string>(&names.value(0));
        if (!name || !OwnerIsGone(*name, "navro_test_")) continue;
        db::ConnectionParams stale = server;
        stale.database = *name;
        db::DropDatabase(stale);
      }
    } catch (const std::exception&) {
      // Only housekeeping: an unreachable server is reported by the caller.
    }
  });
}

}  // namespace

// Only "pg", in any case, selects PostgreSQL. Anything else, unset included, runs Firebird.
Engine TestEngine() {
  return utils::EqualsNoCase(Env("NAVRO_TEST_DB", "fb"), "pg") ? Engine::Postgres : Engine::Firebird;
}

const char* EngineName(Engine engine) { return engine == Engine::Postgres ? "pg" : "fb"; }

bool RunningInCi() { return utils::EqualsNoCase(Env("CI", ""), "true"); }

db::ConnectionParams PostgresServerParams() {
  db::ConnectionParams p;
  p.dialect = db::Dialect::PG;
  p.backend = db::Backend::Postgres;
  p.host = Env("NAVRO_PG_HOST", "localhost");
  p.port = std::atoi(Env("NAVRO_PG_PORT", "55432").c_str());
  p.user = Env("NAVRO_PG_USER", "navro");
  p.password = Env("NAVRO_PG_PASSWORD", "navro");
  return p;
}

TestDatabase::TestDatabase(Engine engine) : engine_(engine) {
  RemoveLeftovers(engine);
  if (engine == Engine::Firebird) {
    folder_ = std::filesystem::temp_directory_path() / ("navro-test-" + UniqueSuffix());
    std::filesystem::create_directories(folder_);
    file_ = folder_ / "NAVRO.FDB";
    params_.dialect = db::Dialect::FB;
    params_.backend = db::Backend::Firebird;
    params_.user = "SYSDBA";
    params_.database = file_.string();
    try {
      db::CreateDatabase(params_);
      DisableForcedWrites(params_);
    } catch (...) {
      std::filesystem::remove_all(folder_);
      throw;
    }
    return;
  }
  params_ = PostgresServerParams();
  params_.database = "navro_test_" + UniqueSuffix();
  try {
    db::CreateDatabase(params_);
  } catch (const db::DbError& e) {
    // Only a lost connection becomes DatabaseUnavailable, which DatabaseTest may skip. Any other
    // DbError fails the suite.
    if (e.connectionLost())
      throw DatabaseUnavailable("PostgreSQL em " + params_.host + ":" + std::to_string(params_.port) +
                                " não responde (scripts/start-postgres.sh inicia um): " + e.what());
    throw;
  }
}

TestDatabase::~TestDatabase() {
  // The pool's idle connections are closed first so they do not hold the database while it is
  // dropped. A failed drop is only reported, so the destructor does not throw.
  db::CloseIdleConnections(params_);
  try {
    db::DropDatabase(params_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TestDatabase: could not drop %s: %s\n", params_.database.c_str(), e.what());
  }
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

db::ConnectionParams TestDatabase::odbcParams() const {
  db::ConnectionParams p = params_;
  p.backend = db::Backend::Odbc;
  p.odbcDriver = Env("NAVRO_ODBC_PG_DRIVER", "PostgreSQL Unicode");
  return p;
}

std::unique_ptr<db::Connection> TestDatabase::connect() const { return db::Connect(params_); }

void TestDatabase::runScript(std::string_view script) const {
  auto conn = connect();
  db::RunScript(*conn, script);
}

std::unique_ptr<TestDatabase> DatabaseTest::database_;
std::string DatabaseTest::problem_;
bool DatabaseTest::skippable_ = false;

// Failures are stored rather than thrown so that SetUp can report them in each test. Only
// DatabaseUnavailable outside CI is marked skippable.
void DatabaseTest::SetUpTestSuite() {
  problem_.clear();
  skippable_ = false;
  try {
    database_ = std::make_unique<TestDatabase>();
  } catch (const DatabaseUnavailable& e) {
    problem_ = e.what();
    skippable_ = !RunningInCi();
  } catch (const std::exception& e) {
    problem_ = std::string("could not create the test database: ") + e.what();
  }
}

void DatabaseTest::TearDownTestSuite() { database_.reset(); }

// With a database present the test runs. Otherwise GTEST_SKIP or GTEST_FAIL ends SetUp with the
// stored reason.
void DatabaseTest::SetUp() {
  if (database_) return;
  if (skippable_) GTEST_SKIP() << problem_;
  GTEST_FAIL() << problem_;
}

}  // namespace navro::test
