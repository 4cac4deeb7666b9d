/*
 * Keeps the metrics of the process and writes them for a scrape. Counters and histograms live in a
 * SeriesMap per family, one per tuple of label values, and are updated with relaxed atomics;
 * collected families call a reader at each scrape instead. Registry holds its families in
 * registration order under one mutex. counter, histogram and collected either return the family
 * already registered under a name, after checking its kind with dynamic_cast, or append a new one.
 * expose has each family write its HELP and TYPE lines, then its series through the virtual
 * writeSeries.
 */
#include "Platform/Metrics/Registry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Platform/Metrics/Exposition.h"

namespace navro::metrics {

namespace {

// The word for the TYPE line; "untyped" covers a value outside the three kinds.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kCounter: return "counter";
    case Kind::kGauge: return "gauge";
    case Kind::kHistogram: return "histogram";
  }
  return "untyped";
}

void WriteSample(std::string& out, const std::string& name, const std::string& labels, const std::string& value) {
  out += name;
  out += labels;
  out += ' ';
  out += value;
  out += '\n';
}

// A series read at scrape time.
class CollectedFamily : public Family {
 public:
  CollectedFamily(std::string name, std::string help, Kind kind, std::vector<std::string> labelNames,
                  std::function<std::vector<Sample>()> read)
      : Family(std::move(name), std::move(help), kind, std::move(labelNames)), read_(std::move(read)) {}
  void setReader(std::function<std::vector<Sample>()> read) { read_ = std::move(read); }

 private:
  // A reader that throws leaves only the HELP and TYPE lines. A sample whose label count differs
  // from the label names is skipped.
  void writeSeries(std::string& out) const override {
    std::vector<Sample> samples;
    try {
      samples = read_();
    } catch (...) {
      return;  // nothing to report this time
    }
    for (const Sample& s : samples) {
      if (s.labels.size() != labelNames().size()) continue;
      WriteSample(out, name(), LabelSet(labelNames(), s.labels), FormatNumber(s.value));
    }
  }
  std::function<std::vector<Sample>()> read_;
};

}  // namespace

// One bucket more than bounds, for "+Inf"; make_unique value-initialises the counters to zero.
Histogram::Histogram(const std::vector<double>& bounds)
    : bounds_(bounds), buckets_(std::make_unique<std::atomic<std::uint64_t>[]>(bounds.size() + 1)) {}

void Histogram::observe(double value) noexcept {
  // lower_bound finds the first bound >= value, so a value equal to a bound counts in that bucket.
  // With bounds {0.1, 1}, 0.1 goes to bucket 0, 0.5 to bucket 1, and 2 to the +Inf bucket 2.
  const auto bucket = std::lower_bound(bounds_.begin(), bounds_.end(), value) - bounds_.begin();
  buckets_[static_cast<std::size_t>(bucket)].fetch_add(1, std::memory_order_relaxed);
  sum_.fetch_add(value, std::memory_order_relaxed);
}

Histogram::Snapshot Histogram::snapshot() const {
  Snapshot s;
  s.cumulative.reserve(bounds_.size() + 1);
  // Buckets are read one at a time while observe may run, so the counts and sum can disagree
  // slightly; count ends as the last cumulative value.
  for (std::size_t i = 0; i <= bounds_.size(); ++i) {
    s.count += buckets_[i].load(std::memory_order_relaxed);
    s.cumulative.push_back(s.count);
  }
  s.sum = sum_.load(std::memory_order_relaxed);
  return s;
}

Family::Family(std::string name, std::string help, Kind kind, std::vector<std::string> labelNames)
    : name_(std::move(name)), help_(std::move(help)), kind_(kind), labelNames_(std::move(labelNames)) {}

void Family::write(std::string& out) const {
  out += "# HELP " + name_ + ' ' + EscapeHelp(help_) + '\n';
  out += "# TYPE " + name_ + ' ' + KindName(kind_) + '\n';
  writeSeries(out);
}

void Family::checkLabels(const LabelValues& values) const {
  if (values.size() != labelNames_.size())
    throw std::invalid_argument(name_ + ": " + std::to_string(labelNames_.size()) + " label values expected");
}

CounterFamily::CounterFamily(std::string name, std::string help, std::vector<std::string> labelNames)
    : Family(std::move(name), std::move(help), Kind::kCounter, std::move(labelNames)) {
  if (this->labelNames().empty()) with({});  // a plain counter shows 0 before its first count
}

Counter& CounterFamily::with(const LabelValues& values) {
  checkLabels(values);
  return series_.find(values, [] { return std::make_unique<Counter>(); });
}

void CounterFamily::writeSeries(std::string& out) const {
  series_.forEach([&](const LabelValues& values, const Counter& c) {
    WriteSample(out, name(), LabelSet(labelNames(), values), std::to_string(c.value()));
  });
}

HistogramFamily::HistogramFamily(std::string name, std::string help, std::vector<std::string> labelNames,
                                 std::vector<double> bounds)
    : Family(std::move(name), std::move(help), Kind::kHistogram, std::move(labelNames)), bounds_(std::move(bounds)) {
  // Bounds are checked in the constructor, so Registry::histogram throws before the family is
  // registered.
  for (std::size_t i = 0; i < bounds_.size(); ++i)
    if (!std::isfinite(bounds_[i]) || (i && bounds_[i] <= bounds_[i - 1]))
      throw std::invalid_argument(this->name() + ": bucket bounds must be finite and ascending");
}

Histogram& HistogramFamily::with(const LabelValues& values) {
  checkLabels(values);
  return series_.find(values, [this] { return std::make_unique<Histogram>(bounds_); });
}

// Bucket lines carry the family labels plus le; _sum and _count carry the family labels only.
// Bounds {0.5, 1} give le="0.5", le="1" and le="+Inf".
void HistogramFamily::writeSeries(std::string& out) const {
  std::vector<std::string> names = labelNames();
  names.push_back("le");
  series_.forEach([&](const LabelValues& values, const Histogram& h) {
    const Histogram::Snapshot s = h.snapshot();
    LabelValues withBound = values;
    withBound.emplace_back();
    for (std::size_t i = 0; i < s.cumulative.size(); ++i) {
      withBound.back() = i < bounds_.size() ? FormatNumber(bounds_[i]) : "+Inf";
      WriteSample(out, name() + "_bucket", LabelSet(names, withBound), std::to_string(s.cumulative[i]));
    }
    const std::string labels = LabelSet(labelNames(), values);
    WriteSample(out, name() + "_sum", labels, FormatNumber(s.sum));
    WriteSample(out, name() + "_count", labels, std::to_string(s.count));
  });
}

// Linear search by name; callers hold mutex_.
Family* Registry::find(const std::string& name) const {
  for (const auto& f : families_)
    if (f->name() == name) return f.get();
  return nullptr;
}

namespace {

template <class Wanted>
Wanted& Expect(Family* found, const std::string& name) {
  auto* typed = dynamic_cast<Wanted*>(found);
  if (!typed) throw std::invalid_argument(name + " is registered as another kind of metric");
  return *typed;
}

}  // namespace

// A repeated name returns the existing family; the help and labelNames of the later call are
// ignored.
CounterFamily& Registry::counter(const std::string& name, const std::string& help,
                                 std::vector<std::string> labelNames) {
  std::lock_guard lock(mutex_);
  if (Family* found = find(name)) return Expect<CounterFamily>(found, name);
  auto family = std::make_unique<CounterFamily>(name, help, std::move(labelNames));
  // The reference is taken before the move; the unique_ptr keeps the family at the same address
  // when families_ grows.
  auto& ref = *family;
  families_.push_back(std::move(family));
  return ref;
}

HistogramFamily& Registry::histogram(const std::string& name, const std::string& help,
                                     std::vector<std::string> labelNames, std::vector<double> bounds) {
  std::lock_guard lock(mutex_);
  if (Family* found = find(name)) return Expect<HistogramFamily>(found, name);
  auto family = std::make_unique<HistogramFamily>(name, help, std::move(labelNames), std::move(bounds));
  auto& ref = *family;
  families_.push_back(std::move(family));
  return ref;
}

void Registry::collected(const std::string& name, const std::string& help, Kind kind,
                         std::vector<std::string> labelNames, std::function<std::vector<Sample>()> read) {
  if (kind == Kind::kHistogram) throw std::invalid_argument(name + ": a collected series is a counter or a gauge");
  std::lock_guard lock(mutex_);
  if (Family* found = find(name)) {
    // A counter or histogram registered under this name fails here, because it is not a
    // CollectedFamily.
    auto& collected = Expect<CollectedFamily>(found, name);
    if (collected.kind() != kind) throw std::invalid_argument(name + " is registered as another kind of metric");
    collected.setReader(std::move(read));
    return;
  }
  families_.push_back(
      std::make_unique<CollectedFamily>(name, help, kind, std::move(labelNames), std::move(read)));
}

// The lock is held for the whole scrape, so registration waits. Counting on an existing series
// goes through its SeriesMap and does not take this lock.
std::string Registry::expose() const {
  std::string out;
  std::lock_guard lock(mutex_);
  for (const auto& f : families_) f->write(out);
  return out;
}

// A function-local static, created once on the first call even when threads race to it.
Registry& DefaultRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace navro::metrics
