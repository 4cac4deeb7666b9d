#pragma once
// Metrics for a Prometheus scrape: counters and histograms kept by the code
// that counts, and series read only when scraped (gauges of a pool, counts
// kept elsewhere). Everything here is thread-safe; counting a series that
// exists takes no lock but a shared one for its look-up.
//
//   auto& requests = registry.counter("app_requests_total", "Requests.", {"route"});
//   requests.with({"/Cor"}).inc();
//   std::string text = registry.expose();
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace navro::metrics {

// Label values, in the order of the family's label names.
using LabelValues = std::vector<std::string>;

class Counter {
 public:
  void inc(std::uint64_t n = 1) noexcept { value_.fetch_add(n, std::memory_order_relaxed); }
  std::uint64_t value() const noexcept { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> value_{0};
};

class Histogram {
 public:
  // `bounds`: the upper bounds of the buckets, ascending and finite; the
  // "+Inf" bucket is implied.
  explicit Histogram(const std::vector<double>& bounds);
  void observe(double value) noexcept;

  struct Snapshot {
    std::vector<std::uint64_t> cumulative;  // per bound, then "+Inf" (equal to count)
    double sum = 0;
    std::uint64_t count = 0;
  };
  Snapshot snapshot() const;

 private:
  const std::vector<double> bounds_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> buckets_;  // per bound then "+Inf", not cumulative
  std::atomic<double> sum_{0};
};

enum class Kind { kCounter, kGauge, kHistogram };

// One series of a family read at scrape time.
struct Sample {
  LabelValues labels;
  double value = 0;
};

// A metric name with its help text and label names; writes its series.
class Family {
 public:
  Family(std::string name, std::string help, Kind kind, std::vector<std::string> labelNames);
  virtual ~Family() = default;
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  // Appends "# HELP", "# TYPE" and every series.
  void write(std::string& out) const;

 protected:
  // Throws std::invalid_argument when the count of values differs from the label names.
  void checkLabels(const LabelValues& values) const;
  virtual void writeSeries(std::string& out) const = 0;
  const std::vector<std::string>& labelNames() const { return labelNames_; }

 private:
  std::string name_;
  std::string help_;
  Kind kind_;
  std::vector<std::string> labelNames_;
};

// The series of a family by label values, created on first use and kept
// for the process (label values must come from a bounded set).
template <class Metric>
class SeriesMap {
 public:
  template <class Make>
  Metric& find(const LabelValues& values, const Make& make) {
    {
      std::shared_lock lock(mutex_);
      auto it = series_.find(values);
      if (it != series_.end()) return *it->second;
    }
    std::unique_lock lock(mutex_);
    auto& slot = series_[values];
    if (!slot) slot = make();
    return *slot;
  }
  template <class Visit>
  void forEach(const Visit& visit) const {
    std::shared_lock lock(mutex_);
    for (const auto& [values, metric] : series_) visit(values, *metric);
  }

 private:
  mutable std::shared_mutex mutex_;
  std::map<LabelValues, std::unique_ptr<Metric>> series_;
};

class CounterFamily : public Family {
 public:
  CounterFamily(std::string name, std::string help, std::vector<std::string> labelNames);
  Counter& with(const LabelValues& values);

 private:
  void writeSeries(std::string& out) const override;
  SeriesMap<Counter> series_;
};

class HistogramFamily : public Family {
 public:
  HistogramFamily(std::string name, std::string help, std::vector<std::string> labelNames,
                  std::vector<double> bounds);
  Histogram& with(const LabelValues& values);

 private:
  void writeSeries(std::string& out) const override;
  std::vector<double> bounds_;
  SeriesMap<Histogram> series_;
};

class Registry {
 public:
  // The family of that name, created on first call. Throws
  // std::invalid_argument when the name is taken by a family of another
  // kind, or when histogram bounds are not ascending and finite.
  CounterFamily& counter(const std::string& name, const std::string& help, std::vector<std::string> labelNames = {});
  HistogramFamily& histogram(const std::string& name, const std::string& help, std::vector<std::string> labelNames,
                             std::vector<double> bounds);
  // A family (counter or gauge) whose series `read` returns at each scrape;
  // a second call with the same name replaces the reader. `read` runs under
  // the registry's lock and must not call the registry.
  void collected(const std::string& name, const std::string& help, Kind kind, std::vector<std::string> labelNames,
                 std::function<std::vector<Sample>()> read);

  // Every family in the text exposition format 0.0.4, in the order of
  // registration. A reader that throws leaves its family without series.
  std::string expose() const;

 private:
  Family* find(const std::string& name) const;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Family>> families_;
};

// The process-wide registry that the admin port exposes.
Registry& DefaultRegistry();

}  // namespace navro::metrics
