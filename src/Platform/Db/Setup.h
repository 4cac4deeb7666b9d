#pragma once
// Creating and dropping databases, and running SQL scripts.
#include <string_view>

#include "Platform/Db/Connection.h"

namespace navro::db {

// Creates the database the parameters name.
//   Firebird: the database file (in-process when host is empty), page size
//   8192, default character set UTF8.
//   PostgreSQL: connects to the "postgres" database of the same server and
//   runs CREATE DATABASE with ENCODING 'UTF8' TEMPLATE template0.
// A PostgreSQL database name must consist of letters, digits and "_" (and not
// start with a digit); others are refused. Throws DbError.
void CreateDatabase(const ConnectionParams& params);

// Drops the database (PostgreSQL: closing the sessions still on it). Throws DbError.
void DropDatabase(const ConnectionParams& params);

// Runs a script of statements separated by ";" (outside quotes and comments),
// each on its own through `conn`. Stops at the first failing statement; the
// DbError then names the statement's position in the script.
void RunScript(Connection& conn, std::string_view script);

}  // namespace navro::db
