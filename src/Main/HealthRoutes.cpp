#include "Main/HealthRoutes.h"

#include <boost/json.hpp>

#include "Platform/Db/CancelTimer.h"
#include "Platform/Db/PoolStats.h"
#include "Providers/ConnectionSettings.h"
#include "Utils/Text.h"

namespace navro::health {

namespace {

constexpr std::chrono::seconds kReadyLimit{1};
constexpr std::size_t kMaxReasonLength = 200;

void AnswerJson(http::Response& res, boost::json::object body, int status) {
  res.json(std::move(body), status);
  res.headers.set("Content-Type", "application/json; charset=UTF-8");
}

// The first line of a driver's message, cut to a length fit for a probe's
// answer without splitting a character.
std::string ShortReason(const std::string& message) {
  std::string reason = message.substr(0, message.find('\n'));
  std::string cut = utils::FirstCharacters(reason, kMaxReasonLength);
  if (cut.size() < reason.size()) reason = std::move(cut) + "...";
  return reason.empty() ? "falha sem mensagem" : reason;
}

}  // namespace

std::string DatabaseProblem(std::chrono::milliseconds limit) {
  try {
    const db::ConnectionParams params = providers::ErpConnectionParams();
    db::PoolOptions options = providers::ErpPoolOptions();
    options.acquireTimeout = limit;
    db::PooledConnection conn = db::Acquire(params, options);
    db::CancelTimer timer(*conn, limit);
    try {
      conn->open(db::Query(db::PingSql(conn->dialect())));
    } catch (const db::DbError&) {
      if (timer.fired()) return "o banco de dados não respondeu em " + std::to_string(limit.count()) + " ms";
      throw;
    }
    return "";
  } catch (const std::exception& e) {
    return ShortReason(e.what());
  }
}

void Registry(http::Router& router) {
  router.add(
      "GET", "/live", [](http::Request&, http::Response& res) { AnswerJson(res, {{"status", "ok"}}, 200); },
      http::StepCost::kQuick);
  router.add("GET", "/ready", [](http::Request&, http::Response& res) {
    const std::string problem = DatabaseProblem(kReadyLimit);
    if (problem.empty())
      AnswerJson(res, {{"status", "ok"}}, 200);
    else
      AnswerJson(res, {{"status", "indisponivel"}, {"erro", problem}}, 503);
  });
}

}  // namespace navro::health
