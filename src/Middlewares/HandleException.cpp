#include "Middlewares/HandleException.h"

#include <boost/json.hpp>

#include "Classes/NAVROError.h"
#include "Middlewares/ServerMetrics.h"
#include "Platform/Http/HttpError.h"

namespace navro::middlewares {

namespace {
void SetErrorBody(http::Response& res, const char* key, const std::string& message, int status) {
  boost::json::object item;
  item[key] = message;
  res.content = boost::json::value(boost::json::array{std::move(item)});
  res.status = status;
}
}  // namespace

void HandleException(http::Request&, http::Response& res, const http::Next& next) {
  try {
    next();
  } catch (const ENAVROError& e) {
    const char* key = e.ErrorKind() == TErrorKind::ekNormal ? "error"
                      : e.Status() == 500                   ? "method-error-500"
                                                            : "method-error-400";
    SetErrorBody(res, key, e.Error(), e.Status());
  } catch (const http::HttpError& e) {
    // No route for the request (404, 405 with "Allow"): the same shape as any failure.
    for (const auto& [name, value] : e.headers().items()) res.headers.set(name, value);
    SetErrorBody(res, "error", e.text(), e.status());
  } catch (const std::exception& e) {
    CountIfDatabaseFailure(std::current_exception());
    SetErrorBody(res, "error", e.what(), 500);
  }
}

}  // namespace navro::middlewares
