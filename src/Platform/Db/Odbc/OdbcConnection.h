#pragma once
// ODBC driver over unixODBC, used for Oracle (and tested against PostgreSQL's
// ODBC driver). Texts travel as UTF-16 through the driver manager's wide API.
// Automatic commit is the ODBC default; an explicit transaction switches it
// off until commit or rollback.
//
// Column types and the field kinds they give:
//   SQL_CHAR, SQL_WCHAR                    Text (trailing blanks removed)
//   SQL_VARCHAR, SQL_WVARCHAR              Text
//   SQL_LONGVARCHAR, SQL_WLONGVARCHAR      Memo
//   SQL_TINYINT, SQL_SMALLINT              SmallInt
//   SQL_INTEGER                            Integer
//   SQL_BIGINT                             LargeInt
//   SQL_DECIMAL, SQL_NUMERIC, scale 0:     precision <= 4 SmallInt, <= 9 Integer, <= 18 LargeInt
//                                          (Oracle reports its integer columns as NUMBER(p,0))
//   SQL_DECIMAL, SQL_NUMERIC, otherwise    FmtBCD (values as double)
//   SQL_REAL, SQL_FLOAT, SQL_DOUBLE        Float
//   SQL_TYPE_DATE                          Date
//   SQL_TYPE_TIME                          Time
//   SQL_TYPE_TIMESTAMP                     DateTime (Oracle's DATE arrives so)
//   SQL_BIT                                Boolean
//   SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY  Blob
//   anything else                          Text (the driver's text form)
// With the PostgreSQL dialect column names are upper-cased, as the native
// PostgreSQL driver does.
#include <memory>
#include <string>

#include "Platform/Db/Connection.h"

namespace navro::db::odbc {

// The connection string for the parameters:
//   Oracle:     DRIVER={driver};DBQ=host:port/service;UID=user;PWD=password
//               (DBQ is `database` alone when host is empty; port 1521 by default)
//   otherwise:  DRIVER={driver};SERVER=host;PORT=port;DATABASE=database;UID=user;PWD=password
//               (PostgreSQL adds BoolsAsChar=0 so booleans arrive as SQL_BIT)
// The driver is `odbcDriver`, or "Oracle ODBC Driver" / "PostgreSQL Unicode" by
// dialect when empty; a full path to the driver's library also works. Values
// holding ";", "{", "}" or blanks at either end are enclosed in braces.
std::string ConnectionString(const ConnectionParams& params);

std::unique_ptr<Connection> Connect(const ConnectionParams& params);

}  // namespace navro::db::odbc
