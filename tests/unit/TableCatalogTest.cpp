// The catalogue statements that tell which company tables exist. Firebird and
// PostgreSQL run them in the integration suites; Oracle's is checked here.
#include <gtest/gtest.h>

#include <string>

#include "Providers/TableCatalog.h"

namespace navro::providers {
namespace {

TEST(TableCatalog, EachDialectAsksItsOwnCatalogueForTheBoundNames) {
  struct Case {
    db::Dialect dialect;
    std::string expected;
  } cases[] = {
      {db::Dialect::FB,
       "SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS\nWHERE RDB$RELATION_NAME IN (:P1,:P2)"},
      {db::Dialect::PG,
       "SELECT UPPER(table_name) AS NOME FROM information_schema.tables\n"
       "WHERE table_schema = ANY (current_schemas(false))\nAND UPPER(table_name) IN (:P1,:P2)"},
      // Oracle stores unquoted names upper case; synonyms reach tables of other schemas.
      {db::Dialect::Ora,
       "SELECT OBJECT_NAME AS NOME FROM USER_OBJECTS\n"
       "WHERE OBJECT_TYPE IN ('TABLE', 'VIEW', 'SYNONYM')\nAND OBJECT_NAME IN (:P1,:P2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExistingTablesSql(c.dialect, ":P1,:P2"), c.expected) << db::DialectName(c.dialect);
}

}  // namespace
}  // namespace navro::providers
