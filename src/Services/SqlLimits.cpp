/*
 * Reads the time and row limits from VX.ini and wraps a connection's open or execute in a cancel
 * timer. An open fetches at most one row past the limit, so an oversized result is detected
 * without reading all of it.
 */
#include "Services/SqlLimits.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "Platform/Db/CancelTimer.h"
#include "Utils/Ini.h"

namespace navro::services {

namespace {

SqlLimitError TimeLimitError(const SqlLimits& limits) {
  return SqlLimitError("Tempo limite de execução do SQL excedido (" + std::to_string(limits.seconds) + " s).");
}

// Runs `statement` under a cancel timer; a failure, or a success that raced
// with the cancel, after the time passed is the time-limit error.
template <class Statement>
auto WithinTime(db::Connection& conn, const SqlLimits& limits, Statement statement) {
  // The timer is scoped to this call and watches only this statement on `conn`.
  db::CancelTimer timer(conn, std::chrono::seconds(limits.seconds));
  try {
    auto result = statement();
    // A statement that finished even though the timer fired is still reported as over time.
    if (timer.fired()) throw TimeLimitError(limits);
    return result;
  } catch (const db::DbError&) {
    // Only database errors are turned into the time-limit error when the timer fired; any other
    // exception passes through unchanged.
    if (timer.fired()) throw TimeLimitError(limits);
    throw;
  }
}

}  // namespace

SqlLimits SqlLimits::FromIni() {
  SqlLimits limits;
  // A missing or non-numeric entry reads as 0 and keeps the default below.
  const int seconds = utils::IniToInt(utils::LerIni("Servico2", "LimiteTempoSQL", ""), 0);
  const int rows = utils::IniToInt(utils::LerIni("Servico2", "LimiteLinhasSQL", ""), 0);
  if (seconds > 0) limits.seconds = seconds;
  if (rows > 0) limits.rows = rows;
  return limits;
}

db::DataSet OpenWithinLimits(db::Connection& conn, db::Query query, const SqlLimits& limits) {
  // With rows 10000, maxRows is 10001; receiving 10001 rows proves the result went past the limit.
  query.maxRows = limits.rows + 1;
  db::DataSet rows = WithinTime(conn, limits, [&] { return conn.open(query); });
  if (static_cast<std::int64_t>(rows.rowCount()) > limits.rows)
    throw SqlLimitError("Resultado com mais de " + std::to_string(limits.rows) + " linhas.");
  return rows;
}

std::int64_t ExecuteWithinLimits(db::Connection& conn, const db::Query& query, const SqlLimits& limits) {
  return WithinTime(conn, limits, [&] { return conn.execute(query); });
}

}  // namespace navro::services
