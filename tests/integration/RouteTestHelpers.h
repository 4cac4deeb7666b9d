#pragma once
// What the route suites share: reading error answers, running tables of
// cases, and skipping only where a skip cannot hide a fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "TestDatabase.h"

namespace navro::test {

// The message of an error answer: the text under "method-error-400" (the
// legacy key every route error uses) or under "error", else the body as it is.
std::string ErrorOf(const HttpResponse& r);

using Strings = std::vector<std::string>;

// One case of a list or look-up table: GET `target` answers 200 with rows
// whose `key` values (sorted) are `values`, or, when `error` is set, 400 with
// that message.
struct ListCase {
  std::string target;
  std::string key;
  Strings values;
  std::string error;
};

// The values of `key` over the rows of a JSON array answer, sorted; numbers
// and other non-texts by their JSON text.
Strings SortedValues(const HttpResponse& r, const std::string& key);

// Runs every case through `send` (a GET of the suite) and checks it.
void ExpectListCases(const std::vector<ListCase>& cases, const std::function<HttpResponse(const std::string&)>& send);

// Sends `threads` × `perThread` requests through `send` from `threads`
// threads at once and checks that each answered 200 with a new row whose
// `key` holds a code no other answer holds.
void ExpectDistinctCreatedCodes(int threads, int perThread, const std::function<HttpResponse()>& send,
                                const std::string& key);

// Skips the current test with `reason` where the environment cannot run it,
// but fails it in CI (CI=true): there a missing prerequisite is a fault of
// the set-up, never a silent pass.
#define NAVRO_SKIP_UNLESS_CI(reason)                                  \
  do {                                                               \
    if (::navro::test::RunningInCi()) FAIL() << (reason);           \
    GTEST_SKIP() << (reason);                                        \
  } while (0)

}  // namespace navro::test
