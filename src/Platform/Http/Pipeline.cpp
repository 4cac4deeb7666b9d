#include "Platform/Http/Pipeline.h"

#include "Platform/Http/HttpError.h"

namespace navro::http {

Router::Match Pipeline::route(Request& req) const {
  Router::Match match = router_.match(req.method, req.path, req.params);
  if (match.pattern) req.routePattern = *match.pattern;
  return match;
}

bool Pipeline::isQuick(const Request& req, const Router::Match& match) const {
  try {
    for (const Step& step : filters_) {
      switch (step.cost(req)) {
        case StepCost::kMayWait: return false;
        case StepCost::kAnswers: return true;
        case StepCost::kQuick: break;
      }
    }
  } catch (...) {
    return false;  // a statement that cannot be made is no promise
  }
  return !match.handler || match.handlerCost != StepCost::kMayWait;
}

void Pipeline::run(Request& req, Response& res, const Router::Match& match) const {
  const auto started = std::chrono::steady_clock::now();
  try {
    runFrom(0, req, res, match);
  } catch (const HttpError& e) {
    res = PlainResponse(e);
  } catch (...) {
    res = PlainResponse(HttpError(500, "Internal Server Error"));
  }
  if (!observer_) return;
  try {
    observer_(req, res, std::chrono::steady_clock::now() - started);
  } catch (...) {
    // counting must never change an answer
  }
}

void Pipeline::runFrom(std::size_t index, Request& req, Response& res, const Router::Match& match) const {
  if (index < filters_.size()) {
    filters_[index].filter(req, res, [&] { runFrom(index + 1, req, res, match); });
    return;
  }
  if (match.handler) {
    (*match.handler)(req, res);
    return;
  }
  if (match.pathKnown) throw HttpError::MethodNotAllowed(match.allowedMethods);
  throw HttpError::NotFound();
}

}  // namespace navro::http
