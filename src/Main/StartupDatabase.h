#pragma once

namespace navro {

// Start-up work on the databases, before the port opens:
//  - an embedded Firebird database (no "Servidor") whose file does not exist
//    yet is created with the ERP schema and demo data (a fresh install);
//  - one service connection is opened, so a database problem shows in the log
//    at start;
//  - when Configurador/Config.ini exists: an embedded Firebird configurator
//    database whose file does not exist yet is created with the configurator
//    schema and demo data.
// Failures are logged and do not stop the server: the fixed answers keep
// working and requests report the database error.
void PrepareStartupDatabase();

}  // namespace navro
