#include "ServerWithDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Db/Schema.h"
#include "Providers/ValueText.h"

namespace navro::test {
namespace fs = std::filesystem;

namespace {

// A copy of the system's Firebird root whose engine runs in SuperClassic mode,
// so the test process and a server process can open one database file.
bool UseSharedFirebirdRoot() {
  if (std::getenv("FIREBIRD")) return true;
  const fs::path system = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
  const fs::path root = fs::temp_directory_path() / ("navro-fbroot-" + std::to_string(::getuid()));
  std::error_code ec;
  if (!fs::exists(root / "firebird.conf", ec)) {
    fs::path staging = root.string() + ".tmp" + std::to_string(::getpid());
    fs::remove_all(staging, ec);
    fs::copy(system, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    std::ofstream(staging / "firebird.conf", std::ios::app) << "\nServerMode = SuperClassic\n";
    fs::rename(staging, root, ec);  // another test process may have won the race: fine
    fs::remove_all(staging, ec);
  }
  ::setenv("FIREBIRD", root.c_str(), 1);
  return true;
}
const bool kSharedRoot = UseSharedFirebirdRoot();

}  // namespace

std::string BancoIniFor(const db::ConnectionParams& p) {
  std::ostringstream ini;
  ini << "[Banco]\n";
  ini << "Banco=" << (p.dialect == db::Dialect::PG ? "POSTGRES" : "FIREBIRD") << "\n";
  ini << "Servidor=" << p.host << (p.dialect == db::Dialect::PG && p.port ? ":" + std::to_string(p.port) : "") << "\n";
  ini << "usuario=" << p.user << "\nsenha=" << p.password << "\nbase=" << p.database << "\n";
  return ini.str();
}

std::string VxIniFor(const db::ConnectionParams& p, int port, const std::string& servico2Extra,
                     const std::string& bancoExtra) {
  std::ostringstream ini;
  ini << "[Servico2]\nPorta=" << port << "\nEmpresa=001\n" << servico2Extra << "\n" << BancoIniFor(p) << bancoExtra;
  return ini.str();
}

namespace {

std::string ScalarOf(db::Connection& conn, const std::string& sql) {
  db::DataSet rows = conn.open(db::Query(sql));
  if (rows.empty() || rows.fields().empty()) return "";
  rows.first();
  return providers::ValueAsString(rows.value(0));
}

std::string RowsOf(db::Connection& conn, const std::string& sql) {
  db::DataSet rows = conn.open(db::Query(sql));
  std::string out;
  for (rows.first(); !rows.eof(); rows.next()) {
    for (std::size_t i = 0; i < rows.fields().size(); ++i)
      out += (i ? "|" : "") + providers::ValueAsString(rows.value(i));
    out += "\n";
  }
  return out;
}

}  // namespace

void ServerWithDatabase::StartSuite(const std::string& servico2Extra, const std::string& bancoExtra,
                                    const std::function<void(db::Connection&)>& prepare, bool withConfigurador,
                                    bool withAdminPort) {
  (void)kSharedRoot;
  problem_.clear();
  try {
    database_ = std::make_unique<TestDatabase>();
    {
      auto conn = database_->connect();
      db::InstallSchema(*conn, true);
      if (prepare) prepare(*conn);
    }
    if (withConfigurador) {
      configDatabase_ = std::make_unique<TestDatabase>();
      auto conn = configDatabase_->connect();
      db::InstallConfiguradorSchema(*conn, true);
    }
  } catch (const DatabaseUnavailable& e) {
    problem_ = e.what();
    skippable_ = !RunningInCi();
    return;
  }
  port_ = FreePort();
  std::string servico2 = servico2Extra;
  adminPort_ = 0;
  if (withAdminPort) {
    do adminPort_ = FreePort();
    while (adminPort_ == port_);
    servico2 += "\nPortaAdmin=" + std::to_string(adminPort_) + "\n";
  }
  server_ = std::make_unique<ServerProcess>();
  server_->writeFile("VX.ini", VxIniFor(database_->params(), port_, servico2, bancoExtra));
  if (configDatabase_) server_->writeFile("Configurador/Config.ini", BancoIniFor(configDatabase_->params()));
  if (!server_->start(port_)) problem_ = "the server did not start: " + server_->output();
}

void ServerWithDatabase::TearDownTestSuite() {
  server_.reset();
  configDatabase_.reset();
  database_.reset();
}

void ServerWithDatabase::SetUp() {
  if (problem_.empty()) return;
  if (skippable_) GTEST_SKIP() << problem_;
  FAIL() << problem_;
}

std::string ServerWithDatabase::Scalar(const std::string& sql) { return ScalarOf(*connect(), sql); }

std::string ServerWithDatabase::Rows(const std::string& sql) { return RowsOf(*connect(), sql); }

std::string ServerWithDatabase::ConfigScalar(const std::string& sql) { return ScalarOf(*config(), sql); }

std::string ServerWithDatabase::ConfigRows(const std::string& sql) { return RowsOf(*config(), sql); }

HttpResponse ServerWithDatabase::get(const std::string& target) { return Get(port_, target, {{"token", kDemoToken}}); }

HttpResponse ServerWithDatabase::adminGet(const std::string& target) { return Get(adminPort_, target); }

HttpResponse ServerWithDatabase::post(const std::string& target, const std::string& body) {
  return Post(port_, target, body, "application/json", {{"token", kDemoToken}});
}

boost::json::value ServerWithDatabase::Json(const HttpResponse& r) {
  boost::system::error_code ec;
  auto v = boost::json::parse(r.body, ec);
  EXPECT_FALSE(ec) << "not JSON: " << r.body;
  return v;
}

}  // namespace navro::test
