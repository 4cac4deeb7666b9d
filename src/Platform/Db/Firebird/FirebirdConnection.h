#pragma once
// Firebird driver over fbclient's ISC API.
//
// A non-empty host connects over TCP ("host[/port]:path"); an empty host opens
// the database file with the embedded engine in this process. The connection
// character set is UTF8. Outside an explicit transaction each statement runs
// in a transaction of its own that commits when the statement ends
// (read committed, record versions, waiting up to 60 s for locks).
//
// Parameters take the type Firebird describes for them; a text value is
// converted by Firebird ("5" into an INTEGER parameter is 5). A text longer
// than its described CHAR/VARCHAR parameter gets that placeholder written as a
// cast to a VARCHAR that holds it, so a comparison finds no row while storing
// it into the column still fails with Firebird's truncation error (texts of
// more than 8191 characters get that error either way). A placeholder that
// the statement gives no type is cast to VARCHAR(8191) when it holds text.
//
// A statement with bound values is prepared and described once and kept
// (up to 128) while the connection is in use. Firebird lets no other
// attachment drop a table that a prepared statement refers to, so idle()
// (a connection going back to its pool) and DDL on this connection drop them.
//
// Column types and the field kinds they give:
//   CHAR                    Text (trailing blanks removed, as FireDAC's StrsTrim does)
//   VARCHAR                 Text
//   BLOB SUB_TYPE TEXT      Memo
//   other BLOB sub-types    Blob
//   SMALLINT                SmallInt
//   INTEGER                 Integer
//   BIGINT                  LargeInt
//   NUMERIC, DECIMAL        FmtBCD (values as double)
//   FLOAT, DOUBLE PRECISION Float
//   DATE                    Date
//   TIME                    Time
//   TIMESTAMP               DateTime
//   BOOLEAN                 Boolean
//   NULL literal            Text (always null)
// Column names are the column labels (the alias when there is one).
#include <memory>

#include "Platform/Db/Connection.h"

namespace navro::db::firebird {

// Attaches to the database named by the parameters (user SYSDBA when empty).
std::unique_ptr<Connection> Connect(const ConnectionParams& params);

// Creates the database (page size 8192, default character set UTF8). Throws
// DbError, also when the file exists.
void CreateDatabase(const ConnectionParams& params);
// Drops the database. Throws DbError.
void DropDatabase(const ConnectionParams& params);

}  // namespace navro::db::firebird
