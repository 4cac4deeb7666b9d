// The [Banco] keys of VX.ini and of the configurator's Config.ini made into
// connection settings.
#include <gtest/gtest.h>

#include <string>

#include "Providers/ConnectionSettings.h"

namespace navro::providers {
namespace {

TEST(ConnectionSettings, BancoKeysChooseDriverHostPortAndDatabase) {
  struct Case {
    const char* ini;
    db::Dialect dialect;
    db::Backend backend;
    const char* host;
    int port;
    const char* database;
  };
  const Case cases[] = {
      // Firebird: anything but ORACLE/POSTGRES; a port in Servidor is ignored.
      {"[Banco]\nBanco=\nServidor=\nbase=/dados/CONFIG.FDB", db::Dialect::FB, db::Backend::Firebird, "", 0,
       "/dados/CONFIG.FDB"},
      {"[banco]\nBANCO=firebird\nservidor=srv:3051\nBase=C:\\dados\\CONFIG.FDB", db::Dialect::FB,
       db::Backend::Firebird, "srv", 0, "C:\\dados\\CONFIG.FDB"},
      // PostgreSQL: the port after ":" or 5432 when absent or not a number.
      {"[Banco]\nBanco=postgres\nServidor=pg.local:6543\nbase=config", db::Dialect::PG, db::Backend::Postgres,
       "pg.local", 6543, "config"},
      {"[Banco]\nBanco=POSTGRES\nServidor=pg.local\nbase=config", db::Dialect::PG, db::Backend::Postgres, "pg.local",
       5432, "config"},
      {"[Banco]\nBanco=POSTGRES\nServidor=pg.local:x\nbase=config", db::Dialect::PG, db::Backend::Postgres,
       "pg.local", 5432, "config"},
      {"[Banco]\nBanco=POSTGRES\nServidor=pg.local\nbase=config\nDriverODBC=PostgreSQL Unicode", db::Dialect::PG,
       db::Backend::Odbc, "pg.local", 5432, "config"},
      // Oracle: host, port (1521 when blank) and base joined into the database.
      {"[Banco]\nBanco=oracle\nServidor=ora.local\nbase=ORCL", db::Dialect::Ora, db::Backend::Odbc, "", 0,
       "ora.local:1521/ORCL"},
      {"[Banco]\nBanco=ORACLE\nServidor=ora.local:1522\nbase=ORCL", db::Dialect::Ora, db::Backend::Odbc, "", 0,
       "ora.local:1522/ORCL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    db::ConnectionParams p = ConnectionParamsFrom(utils::IniValues::Parse(std::string(c.ini) + "\nusuario=u\nsenha=s"));
    EXPECT_EQ(p.dialect, c.dialect);
    EXPECT_EQ(p.backend, c.backend);
    EXPECT_EQ(p.host, c.host);
    if (c.port) {
      EXPECT_EQ(p.port, c.port);
    }
    EXPECT_EQ(p.database, c.database);
    EXPECT_EQ(p.user, "u");
    EXPECT_EQ(p.password, "s");
  }
}

}  // namespace
}  // namespace navro::providers
