#pragma once
// An HTTP request as filters and handlers see it. Names of path parameters,
// query parameters and headers are looked up without regard to case; a
// missing one reads as an empty text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

namespace navro::http {

// An ordered list of name/value pairs with case-insensitive lookup.
class NameValueList {
 public:
  void add(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }
  // The first value of `name`, or "" when absent.
  const std::string& get(std::string_view name) const;
  bool contains(std::string_view name) const;
  // Replaces the first value of `name` (adds it when absent).
  void set(std::string_view name, std::string value);
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

struct Request {
  std::string method;        // "GET", "POST", ... as sent
  std::string path;          // decoded path without the query string
  std::string rawTarget;     // the request target as sent
  NameValueList query;
  NameValueList headers;
  NameValueList params;      // path parameters, filled by the router
  std::string body;          // raw body bytes
  std::string clientAddress;
  std::string localAddress;

  // The pattern of the route this request matched ("/Cor/:cor"), or empty
  // when it matched none. Filters that exempt routes look at this.
  std::string routePattern;
  // The parsed body, attached by the JSON body filter.
  std::optional<boost::json::value> json;

  const std::string& header(std::string_view name) const { return headers.get(name); }
  // Path parameter, or "" when the route has none of that name.
  const std::string& param(std::string_view name) const { return params.get(name); }
  const std::string& queryParam(std::string_view name) const { return query.get(name); }
  // The body decoded as UTF-8, unless the Content-Type names ISO-8859-1 or
  // ANSI (Latin-1) or ASCII.
  std::string bodyText() const;
};

}  // namespace navro::http
