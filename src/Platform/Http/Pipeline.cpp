#include "Platform/Http/Pipeline.h"

#include "Classes/NAVROError.h"

namespace navro::http {

void Pipeline::handle(Request& req, Response& res) const {
  const Router::Match match = router_.match(req.method, req.path, req.params);
  if (match.pattern) req.routePattern = *match.pattern;
  try {
    runFrom(0, req, res, match);
  } catch (...) {
    // Only reached for failures outside the exception filter's reach.
    res = Response{};
    res.text("Internal Server Error", "text/plain", 500);
  }
}

void Pipeline::runFrom(std::size_t index, Request& req, Response& res, const Router::Match& match) const {
  if (index < filters_.size()) {
    filters_[index](req, res, [&] { runFrom(index + 1, req, res, match); });
    return;
  }
  if (match.handler) {
    (*match.handler)(req, res);
    return;
  }
  // No route: 405 when the path exists under another method, else 404; both
  // in the JSON error shape, so callers parse every failure the same way.
  if (match.pathKnown) {
    res.headers.set("Allow", match.allowedMethods);
    throw ENAVROError::New().Error("Method Not Allowed").Status(405).ErrorKind(TErrorKind::ekNormal);
  }
  throw ENAVROError::New().Error("Not Found").Status(404).ErrorKind(TErrorKind::ekNormal);
}

}  // namespace navro::http
