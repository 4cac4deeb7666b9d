#pragma once
// A route suite's world: a fresh database of this run's engine with the ERP
// schema and demo data, and the real server binary on it. One per suite.
//
// Firebird runs share the database file between the test process and the
// server through a Firebird root in SuperClassic mode (FIREBIRD is set for
// the whole test process at start-up), so tests can check rows directly.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HttpClient.h"
#include "RouteTestHelpers.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace navro::test {

// The [Banco] section naming a database (VX.ini and Configurador/Config.ini).
std::string BancoIniFor(const db::ConnectionParams& params);
// VX.ini text for a database, the port and further [Servico2] lines.
std::string VxIniFor(const db::ConnectionParams& params, int port, const std::string& servico2Extra = "",
                     const std::string& bancoExtra = "");

class ServerWithDatabase : public ::testing::Test {
 public:
  static void SetUpTestSuite() { StartSuite("", ""); }
  static void TearDownTestSuite();

 protected:
  // Creates the database, lets `prepare` change it (a customer's own column
  // types, say) and starts the server with extra VX.ini lines. With
  // `withConfigurador`, a second fresh database of the same engine gets the
  // configurator schema and demo data and the server finds it through
  // Configurador/Config.ini (see ServerWithConfigurador); suites without it
  // have no Config.ini.
  // With `withAdminPort`, the server also opens its admin port on a free
  // loopback port (see adminPort, adminGet; ServerWithAdminPort).
  static void StartSuite(const std::string& servico2Extra, const std::string& bancoExtra,
                         const std::function<void(db::Connection&)>& prepare = {}, bool withConfigurador = false,
                         bool withAdminPort = false);
  void SetUp() override;

  static int port() { return port_; }
  // The admin port (0 unless the suite was started with it).
  static int adminPort() { return adminPort_; }
  static ServerProcess& server() { return *server_; }
  static TestDatabase& database() { return *database_; }
  static Engine engine() { return database_->engine(); }
  // A connection of the test process to the suite's database.
  static std::unique_ptr<db::Connection> connect() { return database_->connect(); }
  // The first column of the first row of a query, as text ("" when no row).
  static std::string Scalar(const std::string& sql);
  // Every row of a query as text: values joined by "|", rows ended by "\n".
  static std::string Rows(const std::string& sql);

  // The configurator database (suites started with it only; see ServerWithConfigurador).
  static TestDatabase& configDatabase() { return *configDatabase_; }
  static std::unique_ptr<db::Connection> config() { return configDatabase_->connect(); }
  // Scalar and Rows on the configurator database.
  static std::string ConfigScalar(const std::string& sql);
  static std::string ConfigRows(const std::string& sql);

  // Requests with the demo token.
  static HttpResponse get(const std::string& target);
  static HttpResponse post(const std::string& target, const std::string& body);
  // A GET to the admin port, without a token.
  static HttpResponse adminGet(const std::string& target);
  // The body parsed as JSON (fails the test when it is not JSON).
  static boost::json::value Json(const HttpResponse& r);

 private:
  static inline std::unique_ptr<TestDatabase> database_;
  static inline std::unique_ptr<TestDatabase> configDatabase_;
  static inline std::unique_ptr<ServerProcess> server_;
  static inline int port_ = 0;
  static inline int adminPort_ = 0;
  static inline std::string problem_;
  static inline bool skippable_ = false;
};

// A route suite whose server also has the sales-force configurator database
// (demo data of db/configurator). Tests read and change it directly with
// config(), ConfigScalar(sql), ConfigRows(sql); tests that write restore what
// they changed or use their own rows, as on the ERP database.
//
//   class SfaRouteTest : public ServerWithConfigurador {};
//   TEST_F(SfaRouteTest, ...) { ... ConfigScalar("SELECT ... FROM CONFIG") ... }
//
// A suite that also needs VX.ini lines calls
// StartSuite(servico2Extra, bancoExtra, prepare, /*withConfigurador=*/true)
// from its own SetUpTestSuite.
class ServerWithConfigurador : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() { StartSuite("", "", {}, /*withConfigurador=*/true); }
};

// A suite whose server also serves its admin port ("[Servico2] PortaAdmin").
// A suite that also needs VX.ini lines calls
// StartSuite(servico2Extra, bancoExtra, {}, false, /*withAdminPort=*/true).
//
//   class HealthTest : public ServerWithAdminPort {};
//   TEST_F(HealthTest, ...) { EXPECT_EQ(adminGet("/live").status, 200); }
class ServerWithAdminPort : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() { StartSuite("", "", {}, false, /*withAdminPort=*/true); }
};

// The token of the demo user.
inline constexpr const char* kDemoToken = "demo-token-001";

}  // namespace navro::test
