#pragma once
// PostgreSQL driver over libpq.
//
// Sessions use client_encoding UTF8 and DateStyle ISO. Statements go through
// the extended protocol with text parameters ($1, $2, ...); bytea parameters
// are sent as binary. Outside an explicit transaction every statement commits
// on its own (the server's automatic commit).
//
// A statement with bound values is prepared under a name of its own on first
// use and described once: the server infers each parameter's type from the
// statement, and a text value is sent as text for the server to read as that
// type ("5" for an integer parameter is 5). Later runs of the same text are
// one round trip. The connection keeps the 256 most recently used; the others
// are deallocated at its next statement outside a transaction. A kept
// statement that DDL has made stale is prepared again and, outside a
// transaction, run again once. Statements without values go unprepared.
//
// Column types and the field kinds they give:
//   varchar, bpchar, char, name  Text (bpchar: trailing blanks removed, as for Firebird's CHAR)
//   text, json, jsonb            Memo
//   int2                         SmallInt
//   int4                         Integer
//   int8, oid                    LargeInt
//   numeric                      FmtBCD (values as double)
//   float4, float8               Float
//   date                         Date
//   time, timetz                 Time
//   timestamp, timestamptz       DateTime (an offset is dropped)
//   bool                         Boolean
//   bytea                        Blob
//   anything else                Text (the server's text form)
// Column names are upper-cased, so every engine reports the same names for
// unquoted identifiers.
#include <memory>

#include "Platform/Db/Connection.h"

namespace navro::db::postgres {

std::unique_ptr<Connection> Connect(const ConnectionParams& params);

}  // namespace navro::db::postgres
