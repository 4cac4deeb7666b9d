#include "RouteTestHelpers.h"

#include <algorithm>
#include <set>
#include <thread>

#include <boost/json.hpp>

namespace navro::test {

std::string ErrorOf(const HttpResponse& r) {
  boost::system::error_code ec;
  const boost::json::value v = boost::json::parse(r.body, ec);
  if (ec || !v.is_array() || v.as_array().empty() || !v.as_array()[0].is_object()) return r.body;
  const boost::json::object& first = v.as_array()[0].as_object();
  for (const char* key : {"method-error-400", "error"})
    if (auto it = first.find(key); it != first.end() && it->value().is_string())
      return std::string(it->value().as_string());
  return r.body;
}

Strings SortedValues(const HttpResponse& r, const std::string& key) {
  Strings values;
  boost::system::error_code ec;
  const boost::json::value v = boost::json::parse(r.body, ec);
  if (ec || !v.is_array()) return values;
  for (const auto& row : v.as_array()) {
    if (!row.is_object()) continue;
    auto it = row.as_object().find(key);
    if (it == row.as_object().end()) continue;
    values.push_back(it->value().is_string() ? std::string(it->value().as_string())
                                             : boost::json::serialize(it->value()));
  }
  std::sort(values.begin(), values.end());
  return values;
}

void ExpectListCases(const std::vector<ListCase>& cases, const std::function<HttpResponse(const std::string&)>& send) {
  for (const auto& c : cases) {
    const HttpResponse r = send(c.target);
    if (!c.error.empty()) {
      EXPECT_EQ(r.status, 400) << c.target << " " << r.body;
      EXPECT_EQ(ErrorOf(r), c.error) << c.target;
      continue;
    }
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(SortedValues(r, c.key), c.values) << c.target;
  }
}

void ExpectDistinctCreatedCodes(int threads, int perThread, const std::function<HttpResponse()>& send,
                                const std::string& key) {
  std::vector<Strings> codes(threads);
  std::vector<std::string> failures(threads);
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) {
        const HttpResponse r = send();
        boost::system::error_code ec;
        const boost::json::value v = boost::json::parse(r.body, ec);
        const boost::json::object* row = !ec && v.is_array() && !v.as_array().empty() ? v.as_array()[0].if_object()
                                                                                          : nullptr;
        const boost::json::value* code = row ? row->if_contains(key) : nullptr;
        if (r.status != 200 || !code || !code->is_string())
          failures[t] += std::to_string(r.status) + " " + r.body + "\n";
        else
          codes[t].emplace_back(code->as_string());
      }
    });
  }
  for (auto& th : senders) th.join();
  std::set<std::string> distinct;
  std::size_t total = 0;
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(failures[t], "");
    total += codes[t].size();
    distinct.insert(codes[t].begin(), codes[t].end());
  }
  EXPECT_EQ(total, static_cast<std::size_t>(threads * perThread));
  EXPECT_EQ(distinct.size(), total);
}

}  // namespace navro::test
