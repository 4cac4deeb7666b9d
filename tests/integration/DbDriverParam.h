#pragma once
// Runs a database test suite once per driver of the engine: the native driver,
// and on PostgreSQL runs also the ODBC driver (its only testable server here).
#include <string>

#include "TestDatabase.h"

namespace navro::test {

enum class Driver { Native, Odbc };

inline std::string DriverName(const ::testing::TestParamInfo<Driver>& info) {
  return info.param == Driver::Native ? "Native" : "Odbc";
}

class DriverTest : public DatabaseTest, public ::testing::WithParamInterface<Driver> {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam() == Driver::Odbc && engine() != Engine::Postgres)
      GTEST_SKIP() << "the ODBC driver is tested against PostgreSQL (NAVRO_TEST_DB=pg)";
  }
  db::ConnectionParams params() const {
    return GetParam() == Driver::Odbc ? database().odbcParams() : database().params();
  }
  std::unique_ptr<db::Connection> connect() const { return db::Connect(params()); }
  // A table name of its own for each driver, as both share the database.
  std::string table(const std::string& base) const { return base + (GetParam() == Driver::Odbc ? "_ODBC" : ""); }
};

}  // namespace navro::test
