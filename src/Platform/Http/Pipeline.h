#pragma once
// The request pipeline: the route is matched first (so filters can see which
// route a request is for), then the filters run in the order they were added,
// and the last step calls the route's handler.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Http/Request.h"
#include "Platform/Http/Response.h"
#include "Platform/Http/Router.h"

namespace navro::http {

using Next = std::function<void()>;
// A filter either calls next() to pass the request on, or ends it by not calling it.
using Filter = std::function<void(Request&, Response&, const Next&)>;

class Pipeline {
 public:
  void use(Filter filter) { filters_.push_back(std::move(filter)); }
  Router& router() { return router_; }
  const Router& router() const { return router_; }

  // Runs a request through the filters and its route. Exceptions that no
  // filter handles become a plain 500 answer.
  void handle(Request& req, Response& res) const;

 private:
  void runFrom(std::size_t index, Request& req, Response& res, const Router::Match& match) const;
  std::vector<Filter> filters_;
  Router router_;
};

}  // namespace navro::http
