/*
 * Matches a method and a decoded path to a registered route. Each pattern is split into segments
 * once, when it is added. Matching then scans every route. A route matches when it has the same
 * number of segments, each fixed segment is equal and each ":name" segment has a non-empty
 * counterpart. A match under another method only records that method for an allowed-methods
 * answer. Among matches under the request's method, Beats chooses the winner, and its captured
 * segments become the request's path parameters.
 */
#include "Platform/Http/Router.h"

namespace navro::http {

// Strips one leading and one trailing "/", then cuts at each remaining "/": "/Cor/12/" gives
// ["Cor", "12"], "/" gives none, and "a//b" gives ["a", "", "b"].
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> out;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return out;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

void Router::add(std::string method, std::string pattern, Handler handler, StepCost cost) {
  Route r{std::move(method), std::move(pattern), {}, std::move(handler), cost};
  // The segments are owned copies, because the views SplitPath returns point into r.pattern, which
  // is moved into routes_.
  for (auto seg : SplitPath(r.pattern)) r.segments.emplace_back(seg);
  routes_.push_back(std::move(r));
}

std::vector<Router::Entry> Router::entries() const {
  std::vector<Entry> list;
  list.reserve(routes_.size());
  for (const Route& route : routes_) list.push_back({route.method, route.pattern});
  return list;
}

namespace {
bool IsParam(const std::string& seg) { return !seg.empty() && seg.front() == ':'; }

// Compares two candidate routes: the one with a fixed segment at the first
// place where they differ wins. Returns true when a beats b.
bool Beats(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    bool pa = IsParam(a[i]), pb = IsParam(b[i]);
    if (pa != pb) return !pa;
  }
  return false;
}
}  // namespace

Router::Match Router::match(std::string_view method, std::string_view path, NameValueList& params) const {
  const auto segments = SplitPath(path);
  const Route* best = nullptr;
  Match result;
  for (const auto& route : routes_) {
    if (route.segments.size() != segments.size()) continue;
    bool ok = true;
    for (std::size_t i = 0; i < segments.size() && ok; ++i)
      ok = IsParam(route.segments[i]) ? !segments[i].empty() : route.segments[i] == segments[i];
    if (!ok) continue;
    if (route.method != method) {
      // Adds each other method once, so three routes sharing the path under GET and PUT give "GET,
      // PUT".
      if (!result.pathKnown || result.allowedMethods.find(route.method) == std::string::npos) {
        if (!result.allowedMethods.empty()) result.allowedMethods += ", ";
        result.allowedMethods += route.method;
      }
      result.pathKnown = true;
      continue;
    }
    // Ties keep the earlier route, because Beats is false for equal shapes. For "/Cor/novo", the
    // route "/Cor/novo" beats "/Cor/:cor" whatever the order of registration.
    if (!best || Beats(route.segments, best->segments)) best = &route;
  }
  if (best) {
    // The winner's segment count equals the path's (checked above), so indexing both by i stays in
    // range.
    for (std::size_t i = 0; i < segments.size(); ++i)
      if (IsParam(best->segments[i])) params.add(best->segments[i].substr(1), std::string(segments[i]));
    result.handler = &best->handler;
    result.pattern = &best->pattern;
    result.handlerCost = best->cost;
  }
  return result;
}

}  // namespace navro::http
