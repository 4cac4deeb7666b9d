#pragma once
// A fresh, empty database for the engine of this test run, dropped afterwards.
//
// NAVRO_TEST_DB picks the engine: "fb" (default) or "pg".
//   Firebird:   a file in a new temporary folder, opened by the embedded engine
//               (no host). Remember that an embedded database is held by one
//               process at a time: close every connection of the test process
//               before a server process opens the file.
//   PostgreSQL: a database named navro_test_<pid>_<n> on the server named by
//               NAVRO_PG_HOST, NAVRO_PG_PORT, NAVRO_PG_USER, NAVRO_PG_PASSWORD
//               (defaults localhost, 55432, navro, navro: scripts/start-postgres.sh).
//
// An unreachable PostgreSQL server fails the tests when CI=true and skips them
// otherwise; DatabaseTest does that for a whole suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"

namespace navro::test {

enum class Engine { Firebird, Postgres };

// The engine of this run, from NAVRO_TEST_DB.
Engine TestEngine();
const char* EngineName(Engine engine);  // "fb" or "pg"
// True when the environment says CI=true.
bool RunningInCi();

// Thrown when the PostgreSQL server cannot be reached at all.
class DatabaseUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PostgreSQL server of the tests, from the environment; `database` unset.
db::ConnectionParams PostgresServerParams();

class TestDatabase {
 public:
  // Creates the database. Throws DatabaseUnavailable when the PostgreSQL
  // server does not answer, db::DbError on any other failure.
  explicit TestDatabase(Engine engine = TestEngine());
  // Closes the pooled idle connections to the database and drops it (and the
  // Firebird folder).
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  Engine engine() const { return engine_; }
  // How to reach the database with the engine's native driver.
  const db::ConnectionParams& params() const { return params_; }
  // The same PostgreSQL database through the ODBC driver "PostgreSQL Unicode"
  // (PostgreSQL runs only).
  db::ConnectionParams odbcParams() const;
  // The Firebird database file (Firebird runs only).
  const std::filesystem::path& file() const { return file_; }

  std::unique_ptr<db::Connection> connect() const;
  // Runs a script of ";"-separated statements.
  void runScript(std::string_view script) const;

 private:
  Engine engine_;
  db::ConnectionParams params_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// Base of suites that share one fresh database: created before the suite's
// first test, dropped after its last. Tests are skipped (outside CI) or
// failed (in CI) when PostgreSQL cannot be reached.
class DatabaseTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  static TestDatabase& database() { return *database_; }
  static Engine engine() { return database_->engine(); }

 private:
  static std::unique_ptr<TestDatabase> database_;
  static std::string problem_;  // why there is no database
  static bool skippable_;
};

}  // namespace navro::test
