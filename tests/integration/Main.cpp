// Entry point of the route tests.
//
// The embedded Firebird engine (with two databases open) and fontconfig keep
// threads of their own in this process; LeakSanitizer's stop-the-world check
// crashes on them ("Tracer caught signal 11"), failing a run whose tests all
// passed. So this process ends without the exit handlers and without a leak
// check of its own: the server processes under test, which run the code the
// tests are about, keep the sanitizer's full check at exit, and AddressSanitizer
// and UndefinedBehaviorSanitizer stay on here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(result);
}
