#pragma once
// The ERP schema and demo data kept as SQL sources under db/, rendered for one
// database engine and installed on a connection.
//
// The sources are written once for all engines: neutral type names, the blob
// tokens @TEXT@ and @BINARY@, and in per-company files ("company*.sql") the
// placeholders {EMP} (table suffix, "_001") and {EMPRESA} (company code, "001").
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::db {

// Replaces the blob tokens with the engine's types: @TEXT@ becomes
// "BLOB SUB_TYPE TEXT" (Firebird) or "TEXT" (PostgreSQL), @BINARY@ becomes
// "BLOB SUB_TYPE 0" or "BYTEA". Oracle is not supported: throws std::invalid_argument.
std::string RenderTypes(std::string_view source, Dialect dialect);

// Replaces {EMP} with "_" + company and {EMPRESA} with company. The company
// code must be 1 to 10 ASCII letters or digits (it becomes part of table
// names); otherwise throws std::invalid_argument.
std::string RenderCompany(std::string_view source, std::string_view company);

// The schema for one engine: the shared tables once, then the per-company
// tables once for each company code ("001"). Statements end with ";".
std::string RenderSchema(Dialect dialect, const std::vector<std::string>& companies);

// The demo data for one engine, for the companies of DemoCompanies().
std::string RenderDemoData(Dialect dialect);

// The companies the demo data fills: {"001", "002"}.
std::vector<std::string> DemoCompanies();

// Creates the schema on `conn` (an empty database) for the demo companies and,
// when asked, fills it with the demo data. Each script is committed when it has
// run; a failing statement throws DbError and leaves what ran before in place.
void InstallSchema(Connection& conn, bool withDemoData);
// The same for a chosen list of companies. Demo data needs every demo company.
void InstallSchema(Connection& conn, const std::vector<std::string>& companies, bool withDemoData);

// The sales-force configurator database (db/configurator): one set of tables
// with literal names, no companies. The schema and its demo data for one engine.
std::string RenderConfiguradorSchema(Dialect dialect);
std::string RenderConfiguradorDemoData(Dialect dialect);

// Creates the configurator schema on `conn` (an empty database) and, when
// asked, fills it with the demo data, with the same commits and failure rules
// as InstallSchema.
void InstallConfiguradorSchema(Connection& conn, bool withDemoData);

}  // namespace navro::db
