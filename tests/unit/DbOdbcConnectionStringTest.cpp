#include <gtest/gtest.h>

#include "Platform/Db/Odbc/OdbcConnection.h"

namespace navro::db {
namespace {

ConnectionParams Odbc(Dialect d, std::string host, int port, std::string database, std::string driver = {}) {
  ConnectionParams p;
  p.dialect = d;
  p.backend = Backend::Odbc;
  p.host = std::move(host);
  p.port = port;
  p.database = std::move(database);
  p.user = "navro";
  p.password = "segredo";
  p.odbcDriver = std::move(driver);
  return p;
}

TEST(OdbcConnectionStringTest, OracleUsesDbqWithTheEasyConnectName) {
  // As the server configures Oracle: the whole "host:port/service" in the database.
  EXPECT_EQ(odbc::ConnectionString(Odbc(Dialect::Ora, "", 0, "srv:1521/ERP", "Oracle 21 ODBC driver")),
            "DRIVER={Oracle 21 ODBC driver};DBQ=srv:1521/ERP;UID=navro;PWD=segredo;");
  // A separate host gets the default port.
  EXPECT_EQ(odbc::ConnectionString(Odbc(Dialect::Ora, "srv", 0, "ERP")),
            "DRIVER={Oracle ODBC Driver};DBQ=srv:1521/ERP;UID=navro;PWD=segredo;");
}

TEST(OdbcConnectionStringTest, OtherDatabasesUseServerPortDatabase) {
  EXPECT_EQ(odbc::ConnectionString(Odbc(Dialect::PG, "localhost", 55432, "navro")),
            "DRIVER={PostgreSQL Unicode};SERVER=localhost;PORT=55432;DATABASE=navro;UID=navro;PWD=segredo;"
            "BoolsAsChar=0;");
}

TEST(OdbcConnectionStringTest, ValuesThatCouldEndTheirKeyAreBraced) {
  ConnectionParams p = Odbc(Dialect::Ora, "", 0, "x/ERP");
  p.password = "a;PWD=b}";
  EXPECT_EQ(odbc::ConnectionString(p), "DRIVER={Oracle ODBC Driver};DBQ=x/ERP;UID=navro;PWD={a;PWD=b}}};");
}

}  // namespace
}  // namespace navro::db
