#pragma once
// Whether a step of the pipeline (a filter or a route's handler) can hold up
// the thread that runs it. The server answers a request on its I/O thread,
// without the hop to the worker pool, only when no step the request reaches
// can; everything else runs on a worker, where waiting is harmless.
namespace navro::http {

struct Request;

enum class StepCost {
  kMayWait,  // may wait (database, network) or work long: needs a worker thread
  kQuick,    // returns at once, passing the request on or refusing it
  kAnswers,  // answers at once by itself: no later filter and no handler runs
};

// A filter's statement of its cost for one request, judged before any filter
// runs, from the request as read with its route matched. It must not err
// towards kQuick: a step that waits on an I/O thread stalls every connection
// served by that thread.
using CostOf = StepCost (*)(const Request&);

inline StepCost AlwaysQuick(const Request&) { return StepCost::kQuick; }
inline StepCost AlwaysMayWait(const Request&) { return StepCost::kMayWait; }

}  // namespace navro::http
