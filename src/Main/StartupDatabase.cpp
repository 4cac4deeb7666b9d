#include "Main/StartupDatabase.h"

#include <filesystem>
#include <functional>

#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"
#include "Providers/Connection.h"
#include "Providers/ConnectionSettings.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"

namespace navro {

namespace {

// Creates the database of `params` and lets `install` fill it, but only for an
// embedded Firebird file that does not exist yet (a fresh install).
void CreateEmbeddedDemoDatabase(const db::ConnectionParams& params, const std::string& what,
                                const std::function<void(db::Connection&)>& install) {
  std::error_code ec;
  if (params.backend != db::Backend::Firebird || !params.host.empty() || params.database.empty() ||
      std::filesystem::exists(params.database, ec))
    return;
  utils::GravarLogTxt("Criando o banco de dados " + what + " em " + params.database + ".");
  std::filesystem::create_directories(std::filesystem::path(params.database).parent_path(), ec);
  db::CreateDatabase(params);
  auto conn = db::Connect(params);
  install(*conn);
  utils::GravarLogTxt("Banco de dados " + what + " criado.");
}

void PrepareErpDatabase() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(utils::VxIniPath(), ec)) return;  // logged by every read already
  try {
    CreateEmbeddedDemoDatabase(providers::ErpConnectionParams(), "de demonstração",
                               [](db::Connection& conn) { db::InstallSchema(conn, true); });
    providers::TProviderConnection check;
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("ERRO - Banco de dados indisponível: ") + e.what());
  }
}

void PrepareConfiguradorDatabase() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(utils::ConfiguradorIniPath(), ec)) return;  // reported when a request needs it
  try {
    CreateEmbeddedDemoDatabase(providers::ConfiguradorConnectionParams(), "de demonstração do configurador",
                               [](db::Connection& conn) { db::InstallConfiguradorSchema(conn, true); });
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("ERRO - Banco de dados do configurador indisponível: ") + e.what());
  }
}

}  // namespace

void PrepareStartupDatabase() {
  PrepareErpDatabase();
  PrepareConfiguradorDatabase();
}

}  // namespace navro
