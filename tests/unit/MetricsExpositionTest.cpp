// The Prometheus text exposition of the metrics registry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "Platform/Metrics/Exposition.h"
#include "Platform/Metrics/Registry.h"

namespace navro::metrics {
namespace {

// Label values escape backslash, double quote and newline. Help text escapes only backslash and
// newline, so quotes pass through. Everything else, including non-ASCII text, slashes and colons,
// is kept as it is.
TEST(MetricsExposition, EscapesLabelValuesAndHelp) {
  struct Case {
    const char* raw;
    const char* label;
    const char* help;
  } cases[] = {
      {"/Cor/:cor", "/Cor/:cor", "/Cor/:cor"},
      {R"(a\b)", R"(a\\b)", R"(a\\b)"},
      {R"(say "hi")", R"(say \"hi\")", R"(say "hi")"},
      {"two\nlines", R"(two\nlines)", R"(two\nlines)"},
      {"ação", "ação", "ação"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeLabelValue(c.raw), c.label) << c.raw;
    EXPECT_EQ(EscapeHelp(c.raw), c.help) << c.raw;
  }
}

// Ordinary values take their short plain form, such as 0.005 or 10. Tiny ones use an exponent with
// at least two digits, as in 1e-07. Non-finite values use the spellings +Inf, -Inf and NaN.
TEST(MetricsExposition, FormatsNumbers) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {0.005, "0.005"},
      {2.5, "2.5"},
      {10, "10"},
      {1e-7, "1e-07"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

// Calls with equal label values share one series, so inc() followed by inc(2) reads 3. Series
// appear in the order their labels were first used, and families in registration order, each with
// HELP before TYPE. A family with no labels and no increments still exposes one sample of 0.
TEST(MetricsExposition, CountersWithLabels) {
  Registry r;
  auto& requests = r.counter("navro_test_total", "Requests \\ by route.\nSecond line.", {"method", "route"});
  requests.with({"GET", "/Cor/:cor"}).inc();
  requests.with({"GET", "/Cor/:cor"}).inc(2);
  requests.with({"POST", "say \"x\""}).inc();
  r.counter("navro_plain_total", "Plain.");
  EXPECT_EQ(r.expose(),
            "# HELP navro_test_total Requests \\\\ by route.\\nSecond line.\n"
            "# TYPE navro_test_total counter\n"
            "navro_test_total{method=\"GET\",route=\"/Cor/:cor\"} 3\n"
            "navro_test_total{method=\"POST\",route=\"say \\\"x\\\"\"} 1\n"
            "# HELP navro_plain_total Plain.\n"
            "# TYPE navro_plain_total counter\n"
            "navro_plain_total 0\n");
}

TEST(MetricsExposition, HistogramBucketsAreCumulativeWithInfSumAndCount) {
  Registry r;
  auto& latency = r.histogram("navro_seconds", "Latency.", {"route"}, {0.25, 0.5, 1});
  for (double v : {0.125, 0.25, 0.375, 0.75, 4.0}) latency.with({"/x"}).observe(v);
  EXPECT_EQ(r.expose(),
            "# HELP navro_seconds Latency.\n"
            "# TYPE navro_seconds histogram\n"
            "navro_seconds_bucket{route=\"/x\",le=\"0.25\"} 2\n"
            "navro_seconds_bucket{route=\"/x\",le=\"0.5\"} 3\n"
            "navro_seconds_bucket{route=\"/x\",le=\"1\"} 4\n"
            "navro_seconds_bucket{route=\"/x\",le=\"+Inf\"} 5\n"
            "navro_seconds_sum{route=\"/x\"} 5.5\n"
            "navro_seconds_count{route=\"/x\"} 5\n");
}

// Each callback runs at expose time, so the value 4 set after registration is the one shown. A
// sample whose label count differs from the family's is left out. A callback that throws does not
// make expose throw; its family still gets its HELP and TYPE lines.
TEST(MetricsExposition, CollectedSeriesAreReadAtScrape) {
  Registry r;
  double open = 1;
  r.collected("navro_pool", "Pool.", Kind::kGauge, {"state"}, [&] {
    return std::vector<Sample>{{{"open"}, open}, {{"in_use"}, 0}, {{"wrong", "count"}, 9}};
  });
  r.collected("navro_broken", "Broken.", Kind::kCounter, {}, []() -> std::vector<Sample> {
    throw std::runtime_error("unreadable");
  });
  open = 4;
  EXPECT_EQ(r.expose(),
            "# HELP navro_pool Pool.\n"
            "# TYPE navro_pool gauge\n"
            "navro_pool{state=\"open\"} 4\n"
            "navro_pool{state=\"in_use\"} 0\n"
            "# HELP navro_broken Broken.\n"
            "# TYPE navro_broken counter\n");
}

// Asking again for the same name, help and labels returns the same family. with() needs exactly
// one value per label, and a name already taken by another kind is refused. Histogram bounds must
// be strictly increasing and not NaN.
TEST(MetricsExposition, RefusesMisuse) {
  Registry r;
  auto& c = r.counter("navro_a_total", "A.", {"route"});
  EXPECT_EQ(&r.counter("navro_a_total", "A.", {"route"}), &c);  // the same family again
  EXPECT_THROW(c.with({}), std::invalid_argument);
  EXPECT_THROW(c.with({"x", "y"}), std::invalid_argument);
  EXPECT_THROW(r.histogram("navro_a_total", "A.", {}, {1}), std::invalid_argument);
  EXPECT_THROW(r.histogram("navro_b", "B.", {}, {1, 1}), std::invalid_argument);
  EXPECT_THROW(r.histogram("navro_c", "C.", {}, {2, 1}), std::invalid_argument);
  EXPECT_THROW(r.histogram("navro_d", "D.", {}, {std::nan("")}), std::invalid_argument);
}

// Four threads each add 1000 counts over two label sets and 1000 observations to one shared
// series, creating the series concurrently through with(). The totals must come out exact: 4000
// counts, and a sum of 4000 × 0.5 = 2000.
TEST(MetricsExposition, CountsFromManyThreadsAddUp) {
  Registry r;
  auto& c = r.counter("navro_threads_total", "T.", {"route"});
  auto& h = r.histogram("navro_threads_seconds", "T.", {"route"}, {1});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) {
        c.with({t % 2 ? "/a" : "/b"}).inc();
        h.with({"/a"}).observe(0.5);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(c.with({"/a"}).value() + c.with({"/b"}).value(), 4000u);
  EXPECT_EQ(h.with({"/a"}).snapshot().count, 4000u);
  EXPECT_DOUBLE_EQ(h.with({"/a"}).snapshot().sum, 2000.0);
}

}  // namespace
}  // namespace navro::metrics
