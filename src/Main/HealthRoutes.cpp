#include "Main/HealthRoutes.h"

#include <boost/json.hpp>

namespace navro::health {

namespace {

void AnswerJson(http::Response& res, boost::json::object body, int status) {
  res.json(std::move(body), status);
  res.headers.set("Content-Type", "application/json; charset=UTF-8");
}

}  // namespace

void Registry(http::Router& router) {
  router.add(
      "GET", "/live", [](http::Request&, http::Response& res) { AnswerJson(res, {{"status", "ok"}}, 200); },
      http::StepCost::kQuick);
}

}  // namespace navro::health
