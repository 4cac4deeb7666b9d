#include <algorithm>
#include <stdexcept>

#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"

namespace navro::db {
namespace {

// Runs a script and commits it. With `inOneTransaction` every statement runs in
// one transaction (fast, all or nothing); otherwise each commits on its own,
// which Firebird needs for data written into tables created by the same script.
void RunAndCommit(Connection& conn, const std::string& script, bool inOneTransaction) {
  if (conn.inTransaction()) conn.commit();
  if (!inOneTransaction) {
    RunScript(conn, script);
    if (conn.inTransaction()) conn.commit();
    return;
  }
  conn.startTransaction();
  try {
    RunScript(conn, script);
    conn.commit();
  } catch (...) {
    try {
      if (conn.inTransaction()) conn.rollback();
    } catch (...) {
      // The original failure is the one worth reporting.
    }
    throw;
  }
}

}  // namespace

void InstallSchema(Connection& conn, bool withDemoData) { InstallSchema(conn, DemoCompanies(), withDemoData); }

void InstallSchema(Connection& conn, const std::vector<std::string>& companies, bool withDemoData) {
  // Render everything before touching the database, so a bad argument changes nothing.
  std::string schema = RenderSchema(conn.dialect(), companies);
  std::string demo;
  if (withDemoData) {
    for (const std::string& company : DemoCompanies()) {
      if (std::find(companies.begin(), companies.end(), company) == companies.end())
        throw std::invalid_argument("the demo data needs company " + company);
    }
    demo = RenderDemoData(conn.dialect());
  }
  RunAndCommit(conn, schema, /*inOneTransaction=*/false);
  if (withDemoData) RunAndCommit(conn, demo, /*inOneTransaction=*/true);
}

void InstallConfiguradorSchema(Connection& conn, bool withDemoData) {
  std::string schema = RenderConfiguradorSchema(conn.dialect());
  std::string demo = withDemoData ? RenderConfiguradorDemoData(conn.dialect()) : std::string();
  RunAndCommit(conn, schema, /*inOneTransaction=*/false);
  if (withDemoData) RunAndCommit(conn, demo, /*inOneTransaction=*/true);
}

}  // namespace navro::db
