// Fuzz target: the whole menu program under a sequence of user and desktop actions chosen by
// the fuzzer's bytes (tests/app/MenuSession.h; the test menu_random_session_test runs the same
// driver from seeds). Each input runs the program twice: the first run fills what the platform
// fills once, the second must bring every count and the heap back exactly. A broken rule stops
// the run with the rule and the steps.
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "MenuSession.h"
#include "display/Display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    display::UseHeadless(1024, 768);
    return true;
  }();
  (void)ready;
  menu_session::Options options;
  options.maxSteps = 400;
  menu_session::Result r =
      menu_session::RunTwice([data, size] { return menu_session::ByteSource(data, size); }, options);
  if (!r.ok) {
    std::fprintf(stderr, "menu session: %s\nsteps:\n%s", r.failure.c_str(), r.Describe().c_str());
    FUZZ_CHECK(r.ok);
  }
  return 0;
}
