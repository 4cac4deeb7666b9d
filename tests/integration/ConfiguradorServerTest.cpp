// A server with the sales-force configurator database beside the ERP's: the
// suite fixture that provides it, and the fresh install that creates an
// embedded configurator database at start.
#include <filesystem>
#include <string>

#include "Platform/Db/Connection.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ConfiguradorServerTest : public ServerWithConfigurador {};

TEST_F(ConfiguradorServerTest, ServerRunsBesideBothDemoDatabases) {
  EXPECT_EQ(ConfigRows("SELECT CONF_CODIGO, CONF_EMPPAT, CONF_DTVALIDADE FROM CONFIG WHERE CONF_DTLIBERACAO <= CURRENT_DATE"),
            "1|_001|31/12/2099\n");
  // The configuration's company is the ERP demo company.
  EXPECT_EQ(Scalar("SELECT EMP_NOME FROM EMPRESA WHERE EMP_PAT = '_001'"), "NAVRO CONFECCOES LTDA");
  // Two databases: the ERP's PRODUTO tables are per company, the configurator's is one table.
  EXPECT_EQ(ConfigScalar("SELECT COUNT(*) FROM PRODUTO WHERE PROD_CONF = 1"), "2");
  EXPECT_THROW(ConfigScalar("SELECT COUNT(*) FROM EMPRESA"), db::DbError);
  EXPECT_TRUE(std::filesystem::is_regular_file(server().folder() / "Configurador" / "Config.ini"));
  EXPECT_EQ(get("/TesteConexao").status, 200);
}

TEST_F(ConfiguradorServerTest, FreshInstallCreatesTheEmbeddedConfiguradorDatabaseAtStart) {
  ServerProcess fresh;
  const std::filesystem::path file = fresh.folder() / "dados" / "CONFIG.FDB";
  fresh.writeFile("Configurador/Config.ini",
                  "[Banco]\nBanco=FIREBIRD\nServidor=\nbase=" + file.string() + "\nusuario=SYSDBA\nsenha=x\n");
  const int freshPort = FreePort();
  fresh.writeFile("VX.ini", VxIniFor(database().params(), freshPort));
  ASSERT_TRUE(fresh.start(freshPort)) << fresh.output();
  ASSERT_TRUE(std::filesystem::exists(file)) << fresh.logText();

  db::ConnectionParams params;
  params.dialect = db::Dialect::FB;
  params.backend = db::Backend::Firebird;
  params.user = "SYSDBA";
  params.database = file.string();
  auto conn = db::Connect(params);
  db::DataSet rows = conn->open(db::Query("SELECT COUNT(*) FROM REPRESEN"));
  ASSERT_EQ(rows.rowCount(), 1u);
  EXPECT_EQ(rows.value(0), db::Value(std::int64_t{2}));
  conn.reset();
  EXPECT_NE(fresh.logText().find("Banco de dados de demonstração do configurador criado."), std::string::npos);
  fresh.stop();
}

}  // namespace
}  // namespace navro::test
