#pragma once
// Routes by method and path pattern. A pattern is a sequence of segments; a
// segment written ":name" captures that segment of the request path. Fixed
// segments match exactly, with case, and win over a parameter segment at the
// same place.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Http/Request.h"
#include "Platform/Http/Response.h"
#include "Platform/Http/StepCost.h"

namespace navro::http {

using Handler = std::function<void(Request&, Response&)>;

class Router {
 public:
  // `cost` says whether the handler can wait; kQuick marks a handler that
  // answers at once (a fixed text), so the request may be served inline.
  void add(std::string method, std::string pattern, Handler handler, StepCost cost = StepCost::kMayWait);

  struct Match {
    const Handler* handler = nullptr;     // null when nothing matched
    const std::string* pattern = nullptr;  // the matched route's pattern
    bool pathKnown = false;                // some route has this path under another method
    std::string allowedMethods;            // those methods, comma separated
    StepCost handlerCost = StepCost::kMayWait;
  };
  // Finds the route for a method and a decoded path and fills the request's
  // path parameters.
  Match match(std::string_view method, std::string_view path, NameValueList& params) const;

  std::size_t size() const { return routes_.size(); }

  // A registered route as it was added: "GET" and "/Cor/:cor".
  struct Entry {
    std::string method;
    std::string pattern;
  };
  // Every registered route, in the order of registration.
  std::vector<Entry> entries() const;

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    Handler handler;
    StepCost cost;
  };
  std::vector<Route> routes_;
};

// Splits a path at "/" into segments; a trailing "/" is ignored.
std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace navro::http
