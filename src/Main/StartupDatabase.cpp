#include "Main/StartupDatabase.h"

#include <filesystem>

#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"
#include "Providers/Connection.h"
#include "Providers/ConnectionSettings.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"

namespace navro {

namespace {

void CreateEmbeddedDemoDatabase(const db::ConnectionParams& params) {
  std::error_code ec;
  if (params.backend != db::Backend::Firebird || !params.host.empty() || params.database.empty() ||
      std::filesystem::exists(params.database, ec))
    return;
  utils::GravarLogTxt("Criando o banco de dados de demonstração em " + params.database + ".");
  std::filesystem::create_directories(std::filesystem::path(params.database).parent_path(), ec);
  db::CreateDatabase(params);
  auto conn = db::Connect(params);
  db::InstallSchema(*conn, true);
  utils::GravarLogTxt("Banco de dados de demonstração criado.");
}

}  // namespace

void PrepareStartupDatabase() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(utils::VxIniPath(), ec)) return;  // logged by every read already
  try {
    CreateEmbeddedDemoDatabase(providers::ErpConnectionParams());
    providers::TProviderConnection check;
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("ERRO - Banco de dados indisponível: ") + e.what());
  }
}

}  // namespace navro
