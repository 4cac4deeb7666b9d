// navro_dbsetup: creates an ERP database for Firebird or PostgreSQL and installs
// the schema (and, when asked, the demo data) into it.
//
//   navro_dbsetup --engine fb|pg --database NAME_OR_PATH [--host H] [--port P]
//                 [--user U] [--password W] [--companies 001,002] [--demo] [--drop-first]
//
// Firebird without --host opens the database file in-process (embedded).
// The password may also come from the environment variable NAVRO_DB_PASSWORD.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"

namespace {

using navro::db::Backend;
using navro::db::ConnectionParams;
using navro::db::Dialect;

struct Options {
  ConnectionParams params;
  std::vector<std::string> companies = navro::db::DemoCompanies();
  bool demo = false;
  bool dropFirst = false;
};

struct UsageError {
  std::string message;
};

constexpr std::string_view kUsage =
    "usage: navro_dbsetup --engine fb|pg --database NAME_OR_PATH [--host H] [--port P]\n"
    "                     [--user U] [--password W] [--companies 001,002] [--demo] [--drop-first]\n"
    "  --engine      fb (Firebird; without --host the file is opened in-process) or pg (PostgreSQL)\n"
    "  --database    Firebird: the database file; PostgreSQL: the database name\n"
    "  --companies   company codes whose tables are created (default 001,002)\n"
    "  --demo        fill the database with the demo data (needs companies 001 and 002)\n"
    "  --drop-first  drop the database first when it exists\n"
    "  The password may also be given in the environment variable NAVRO_DB_PASSWORD.\n";

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) items.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

int ParsePort(const std::string& text) {
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || port > 65535) throw UsageError{"invalid port: " + text};
    port = port * 10 + (c - '0');
  }
  if (text.empty() || port < 1 || port > 65535) throw UsageError{"invalid port: " + text};
  return port;
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  std::optional<std::string> engine;
  std::optional<std::string> password;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--engine") engine = value();
    else if (arg == "--database") o.params.database = value();
    else if (arg == "--host") o.params.host = value();
    else if (arg == "--port") o.params.port = ParsePort(value());
    else if (arg == "--user") o.params.user = value();
    else if (arg == "--password") password = value();
    else if (arg == "--companies") o.companies = SplitList(value());
    else if (arg == "--demo") o.demo = true;
    else if (arg == "--drop-first") o.dropFirst = true;
    else throw UsageError{"unknown argument: " + arg};
  }
  if (!engine) throw UsageError{"--engine is required"};
  if (*engine == "fb") {
    o.params.dialect = Dialect::FB;
    o.params.backend = Backend::Firebird;
    if (o.params.user.empty()) o.params.user = "SYSDBA";
  } else if (*engine == "pg") {
    o.params.dialect = Dialect::PG;
    o.params.backend = Backend::Postgres;
  } else {
    throw UsageError{"--engine must be fb or pg, not " + *engine};
  }
  if (o.params.database.empty()) throw UsageError{"--database is required"};
  if (password) {
    o.params.password = *password;
  } else if (const char* env = std::getenv("NAVRO_DB_PASSWORD")) {
    o.params.password = env;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    o = ParseArgs(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "navro_dbsetup: " << e.message << "\n" << kUsage;
    return 2;
  }
  try {
    // Check the arguments first: a bad company list fails before any database is touched.
    navro::db::RenderSchema(o.params.dialect, o.companies);
    if (o.demo) {
      for (const std::string& company : navro::db::DemoCompanies()) {
        if (std::find(o.companies.begin(), o.companies.end(), company) == o.companies.end())
          throw std::invalid_argument("the demo data needs company " + company + " (see --companies)");
      }
    }
    // An embedded Firebird database that has no file yet has nothing to drop.
    bool embeddedFile = o.params.backend == Backend::Firebird && o.params.host.empty();
    if (o.dropFirst && !(embeddedFile && !std::filesystem::exists(o.params.database))) {
      // A database that is not there is fine; one that could not be dropped
      // makes the creation below fail with its own message.
      try {
        navro::db::DropDatabase(o.params);
      } catch (const std::exception& e) {
        std::cerr << "navro_dbsetup: not dropped: " << e.what() << "\n";
      }
    }
    navro::db::CreateDatabase(o.params);
    auto conn = navro::db::Connect(o.params);
    navro::db::InstallSchema(*conn, o.companies, o.demo);
    std::cout << "navro_dbsetup: " << o.params.database << " ready (" << navro::db::DialectName(o.params.dialect)
              << ", schema" << (o.demo ? " and demo data" : "") << ")\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "navro_dbsetup: " << e.what() << "\n";
    return 1;
  }
}
