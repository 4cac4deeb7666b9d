#pragma once
// Limits that keep one client statement (SQL routes, widgets) from holding a
// connection or the server's memory: VX.ini [Servico2] "LimiteTempoSQL"
// (seconds, default 30) and "LimiteLinhasSQL" (rows of a result, default
// 10000). A value that is not a positive number means the default.
#include <cstdint>
#include <stdexcept>

#include "Platform/Db/Connection.h"

namespace navro::services {

struct SqlLimits {
  int seconds = 30;
  std::int64_t rows = 10000;

  // The limits of VX.ini as it is now.
  static SqlLimits FromIni();
};

// A statement stopped by a limit; the message says which.
class SqlLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a client's statement on `conn` within `limits`. A statement still
// running when the time passes is cancelled and fails with SqlLimitError
// "Tempo limite de execução do SQL excedido (N s)."; a result with more rows
// than allowed fails with "Resultado com mais de N linhas." (rows are fetched
// only up to one past the limit). Other failures pass through unchanged. The
// connection stays usable; the caller rolls back what it had open.
db::DataSet OpenWithinLimits(db::Connection& conn, db::Query query, const SqlLimits& limits);
std::int64_t ExecuteWithinLimits(db::Connection& conn, const db::Query& query, const SqlLimits& limits);

}  // namespace navro::services
