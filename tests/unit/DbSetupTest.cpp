#include <gtest/gtest.h>

#include "Platform/Db/Setup.h"

namespace navro::db {
namespace {

// Names are checked before anything reaches a server (none listens on port 1).
TEST(DbSetupTest, PostgresDatabaseNamesMustBeIdentifiers) {
  ConnectionParams p;
  p.dialect = Dialect::PG;
  p.backend = Backend::Postgres;
  p.host = "127.0.0.1";
  p.port = 1;
  for (const char* bad : {"", "x; DROP DATABASE y", "a\"b", "1abc", "nome com espaço", "ação"}) {
    p.database = bad;
    try {
      CreateDatabase(p);
      ADD_FAILURE() << bad;
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Nome de banco de dados inválido", 0), 0u) << e.what();
    }
    EXPECT_THROW(DropDatabase(p), DbError) << bad;
  }
}

}  // namespace
}  // namespace navro::db
