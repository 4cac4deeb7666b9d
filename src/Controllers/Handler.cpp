#include "Controllers/Handler.h"

#include <stdexcept>

#include <boost/json/parse.hpp>

#include "Middlewares/ServerMetrics.h"

namespace navro::controllers {

const std::string& Inputs::pathThenQuery(std::string_view name) const {
  const std::string& fromPath = path(name);
  return fromPath.find_first_not_of(" \t\r\n") == std::string::npos ? query(name) : fromPath;
}

void RaiseRouteError(const std::string& prefix, const std::string& message, const RouteOptions& options) {
  middlewares::CountIfDatabaseFailure(std::current_exception());
  utils::GravarLogTxt("Erro: " + message);
  throw ENAVROError::New()
      .Error(options.withPrefix ? prefix + message : message)
      .Status(options.errorStatus)
      .ErrorKind(TErrorKind::ekLegacy);
}

void AnswerJsonText(http::Response& res, const std::string& text) {
  boost::system::error_code ec;
  boost::json::value parsed = boost::json::parse(text, ec);
  if (ec) {
    res.content = std::monostate{};
    res.status = 200;
    return;
  }
  if (!parsed.is_array()) throw std::runtime_error("Invalid class typecast");
  res.json(std::move(parsed), 200);
}

void AddRoutes(http::Router& router, std::initializer_list<const char*> routes, const http::Handler& handler,
               http::StepCost cost) {
  for (const char* route : routes) {
    std::string_view entry(route);
    const auto space = entry.find(' ');
    router.add(std::string(entry.substr(0, space)), std::string(entry.substr(space + 1)), handler, cost);
  }
}

void FixedAnswer(http::Router& router, std::initializer_list<const char*> routes, std::string text) {
  AddRoutes(router, routes,
            [text = std::move(text)](http::Request&, http::Response& res) { AnswerJsonText(res, text); },
            http::StepCost::kQuick);
}

}  // namespace navro::controllers
