#pragma once
// How the ERP and configurator connections are configured from the ini files.
#include "Platform/Db/Connection.h"
#include "Platform/Db/Pool.h"
#include "Utils/IniValues.h"

namespace navro::providers {

// The ERP database from [Banco] of VX.ini:
//   Banco     "ORACLE" → Ora, "POSTGRES" → PG, anything else (also empty) → Firebird
//   Servidor  host, optionally ":" port (ignored for Firebird; empty host opens the
//             Firebird file in-process)
//   usuario, senha, base
//   DriverODBC  ODBC driver name; Oracle is always reached through ODBC (default
//               "Oracle 19 ODBC driver"), PostgreSQL through ODBC when this is set.
// Throws std::runtime_error when VX.ini is missing (after logging it).
db::ConnectionParams ErpConnectionParams();

// The database that the [Banco] keys of one ini file name (the rules above).
db::ConnectionParams ConnectionParamsFrom(const utils::IniValues& file);

// The configurator database from [Banco] of Configurador\Config.ini (same keys).
// Throws std::runtime_error "Arquivo .ini do configurador não encontrado."
// when that file is missing (after logging it with "ERRO - " in front).
db::ConnectionParams ConfiguradorConnectionParams();

// Pooling from [Banco] of VX.ini: "Pool" = "N" opens a new connection per
// request (closed at its end) instead of borrowing from the pool;
// "PoolMaximo" caps the pooled connections per database (default 64).
db::PoolOptions ErpPoolOptions();
// The same keys from [Banco] of Configurador\Config.ini, for the configurator
// database (defaults when the file is missing: ConfiguradorConnectionParams
// reports that).
db::PoolOptions ConfiguradorPoolOptions();

}  // namespace navro::providers
