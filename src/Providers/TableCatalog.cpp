/*
 * Finds which of a list of table names exist by asking the connected database's own catalogue.
 * ExistingTables binds each name upper-cased and wraps the placeholders in ExistingTablesSql's
 * query for the dialect. It then keeps the given names whose upper-case form came back.
 */
#include "Providers/TableCatalog.h"

#include <set>

#include "Providers/SqlParams.h"
#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::providers {

std::string ExistingTablesSql(db::Dialect dialect, const std::string& placeholders) {
  switch (dialect) {
    case db::Dialect::FB:
      // RDB$RELATIONS holds tables and views; names are stored upper case.
      return "SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS\nWHERE RDB$RELATION_NAME IN (" +
             placeholders + ")";
    case db::Dialect::PG:
      // Unquoted names are folded to lower case; only the schemas of the search path count.
      return "SELECT UPPER(table_name) AS NOME FROM information_schema.tables\n"
             "WHERE table_schema = ANY (current_schemas(false))\nAND UPPER(table_name) IN (" +
             placeholders + ")";
    case db::Dialect::Ora:
      return "SELECT OBJECT_NAME AS NOME FROM USER_OBJECTS\n"
             "WHERE OBJECT_TYPE IN ('TABLE', 'VIEW', 'SYNONYM')\nAND OBJECT_NAME IN (" +
             placeholders + ")";
  }
  // Reached only for a dialect value the switch does not list.
  return "";
}

std::vector<std::string> ExistingTables(db::Connection& conn, const std::vector<std::string>& physical) {
  // An empty list returns at once without a query, so no empty IN () is built.
  if (physical.empty()) return {};
  SqlParams p;
  std::string placeholders;
  for (const std::string& name : physical) {
    if (!placeholders.empty()) placeholders += ",";
    placeholders += p(utils::UpperCase(name));
  }
  db::DataSet rows = conn.open(p.Bind(ExistingTablesSql(conn.dialect(), placeholders)));
  std::set<std::string> found;
  // Each found name is trimmed and upper-cased, so padded or lower-case catalogue values still
  // match.
  for (rows.first(); !rows.eof(); rows.next()) found.insert(utils::UpperCase(utils::Trim(ValueAsString(rows.value(0)))));
  std::vector<std::string> existing;
  // Example: {"cli_001", "Pro_002"} with only CLI_001 found gives {"cli_001"}; a name listed twice
  // comes back twice.
  for (const std::string& name : physical)
    if (found.count(utils::UpperCase(name))) existing.push_back(name);
  return existing;
}

}  // namespace navro::providers
