#pragma once
// TServiceSQL: SQL text sent by a client run as it is, on the ERP database
// ("baseDados" "ERP") or the configurator's ("CONFIGURADOR"), within the
// limits of SqlLimits.h. Who may call it is settled by the token and route
// permission filters before the request gets here.
//
// Both operations answer [{"executou": "true", ...}] or, for every failure,
// [{"executou": "false", "erro": message}]; they never throw for the SQL.
#include <string>

#include <boost/json/array.hpp>

#include "Providers/ConfigConnection.h"
#include "Providers/Connection.h"

namespace navro::services {

class TServiceSQL : public providers::TProviderConnection {
 public:
  // Body [{"baseDados": ..., "sql": "SELECT ..."}]: "dados" holds the rows
  // with upper-case keys ([] when none).
  boost::json::array PostSelect(const std::string& body);
  // Body [{"baseDados": ..., "sql": ["...", "..."]}]: the statements in
  // order, each committed as soon as it has run; the first failure rolls
  // back only its own statement and stops.
  boost::json::array PostTransaction(const std::string& body);

 private:
  struct Target {
    db::Connection* connection;
    bool configurador;
  };
  // The database "baseDados" names (upper-cased); throws for any other.
  Target Choose(const std::string& base);
  std::string Prepare(const Target& target, const std::string& sql);

  providers::TConfigConnection FDConfig;  // connects on first use
};

}  // namespace navro::services
