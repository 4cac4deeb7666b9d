#pragma once
// The request pipeline: the route is matched first (so filters can see which
// route a request is for), then the filters run in the order they were added,
// and the last step calls the route's handler.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Http/Request.h"
#include "Platform/Http/Response.h"
#include "Platform/Http/Router.h"
#include "Platform/Http/StepCost.h"

namespace navro::http {

using Next = std::function<void()>;
// A filter either calls next() to pass the request on, or ends it by not calling it.
using Filter = std::function<void(Request&, Response&, const Next&)>;

// Told of every request that run() finished: its final answer and the time
// from the start of run() to the end. Must not throw.
using Observer = std::function<void(const Request&, const Response&, std::chrono::steady_clock::duration)>;

class Pipeline {
 public:
  // Adds a filter and its statement of cost; without one the filter is taken
  // to wait, so requests that reach it go to a worker thread.
  void use(Filter filter, CostOf cost = AlwaysMayWait) { filters_.push_back({std::move(filter), cost}); }
  // Sets the one observer of finished requests (metrics).
  void observe(Observer observer) { observer_ = std::move(observer); }
  Router& router() { return router_; }
  const Router& router() const { return router_; }

  // Finds the request's route; fills its path parameters and routePattern.
  Router::Match route(Request& req) const;

  // True when no step that the routed request reaches can wait: it may then
  // run on a thread that must not be held up. A request that matches no
  // route ends in the pipeline's own 404 or 405, which never waits.
  bool isQuick(const Request& req, const Router::Match& match) const;

  // Runs a routed request through the filters and its route. A path without
  // a route raises HttpError (404, or 405 with "Allow") for the filters to
  // answer. Failures that no filter handles become a plain-text answer:
  // an HttpError with its own status, anything else 500.
  void run(Request& req, Response& res, const Router::Match& match) const;

  // route() then run().
  void handle(Request& req, Response& res) const { run(req, res, route(req)); }

 private:
  struct Step {
    Filter filter;
    CostOf cost;
  };
  void runFrom(std::size_t index, Request& req, Response& res, const Router::Match& match) const;
  std::vector<Step> filters_;
  Router router_;
  Observer observer_;
};

}  // namespace navro::http
