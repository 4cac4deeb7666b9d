#pragma once
// The standard handler that every resource's routes share, and the pieces of
// a controller's Registry table.
//
// A handler creates the resource's service object (which borrows the
// database connection), reads the inputs in a guarded block, sets paging for
// list routes, calls the operation and answers 200 with its JSON array. A
// failure is logged as "Erro: " + message and answered with the route's
// prefix, status 400 (or 500) and the legacy error key.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "Classes/NAVROError.h"
#include "Platform/Http/Router.h"
#include "Utils/LogTxt.h"

namespace navro::controllers {

// What a handler reads from the request, by name, without regard to case.
class Inputs {
 public:
  explicit Inputs(const http::Request& req) : req_(req) {}
  const std::string& path(std::string_view name) const { return req_.param(name); }
  const std::string& query(std::string_view name) const { return req_.queryParam(name); }
  // The path parameter, or the query parameter of the same name when the path one is blank.
  const std::string& pathThenQuery(std::string_view name) const;
  const std::string& header(std::string_view name) const { return req_.header(name); }
  const std::string& empresa() const { return query("empresa"); }
  std::string body() const { return req_.bodyText(); }
  const http::Request& request() const { return req_; }

 private:
  const http::Request& req_;
};

// How a route's handler differs from the standard one.
struct RouteOptions {
  bool paged = false;        // list operation: paging from "pagina" and "offset"
  bool withPrefix = true;    // false: the error text is the message alone
  int errorStatus = 400;
};
inline constexpr RouteOptions kList{true, true, 400};
inline constexpr RouteOptions kSingle{false, true, 400};

// Turns a failure of an operation into the route's error.
[[noreturn]] void RaiseRouteError(const std::string& prefix, const std::string& message, const RouteOptions& options);

// Registers one handler under several "METHOD /path" entries.
void AddRoutes(http::Router& router, std::initializer_list<const char*> routes, const http::Handler& handler,
               http::StepCost cost);

// Registers one operation under several "METHOD /path" entries sharing one handler.
template <class TService>
void Route(http::Router& router, std::initializer_list<const char*> routes, std::string prefix, RouteOptions options,
           std::function<boost::json::value(TService&, const Inputs&)> operation) {
  http::Handler handler = [prefix = std::move(prefix), options, operation = std::move(operation)](
                              http::Request& req, http::Response& res) {
    TService service;  // outside the guard: a connection failure is a server error (500)
    try {
      Inputs in(req);
      if (options.paged) {
        service.SetPagina(in.query("pagina"));
        service.SetOffset(in.query("offset"));
      }
      boost::json::value result = operation(service, in);
      if (!result.is_array()) throw std::runtime_error("Invalid class typecast");
      res.json(std::move(result), 200);
    } catch (const std::exception& e) {
      RaiseRouteError(prefix, e.what(), options);
    }
  };
  AddRoutes(router, routes, handler, http::StepCost::kMayWait);
}

// Registers an operation that writes its JSON array answer as text itself
// (large answers built step by step): the text is sent as it is, not parsed
// again. Otherwise like Route.
template <class TService>
void RouteJsonText(http::Router& router, std::initializer_list<const char*> routes, std::string prefix,
                   RouteOptions options, std::function<std::string(TService&, const Inputs&)> operation) {
  http::Handler handler = [prefix = std::move(prefix), options, operation = std::move(operation)](
                              http::Request& req, http::Response& res) {
    TService service;
    try {
      Inputs in(req);
      if (options.paged) {
        service.SetPagina(in.query("pagina"));
        service.SetOffset(in.query("offset"));
      }
      res.text(operation(service, in), "application/json; charset=UTF-8", 200);
    } catch (const std::exception& e) {
      RaiseRouteError(prefix, e.what(), options);
    }
  };
  AddRoutes(router, routes, handler, http::StepCost::kMayWait);
}

// Answers 200 with a JSON array given as text, parsed like any operation's
// result: a valid JSON value that is not an array is a failure; a text that is
// not JSON at all gives an empty 200 answer.
void AnswerJsonText(http::Response& res, const std::string& text);

// Registers "METHOD /path" entries that always answer the same JSON text,
// without service object or database. They are marked quick, so they can be
// served on the I/O thread when no filter on the way waits.
void FixedAnswer(http::Router& router, std::initializer_list<const char*> routes, std::string text);

}  // namespace navro::controllers
