#include "Middlewares/HandleException.h"

#include <boost/json.hpp>

#include "Classes/NAVROError.h"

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
  } catch (const std::exception& e) {
    SetErrorBody(res, "error", e.what(), 500);
  }
}

}  // namespace navro::middlewares
