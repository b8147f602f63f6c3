// The menu program's C library floor (app/LibcFloor.c) in a program linked as the menu is:
// exceptions thrown through several frames and out of a callback of the C library are still
// caught where they should be (the unwinder finds each frame table through the replacement
// of _dl_find_object), and std::random_device still gives numbers (arc4random). Prints what
// failed and exits non-zero.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

[[gnu::noinline]] int Deep(int depth) {
  if (depth == 0) throw std::runtime_error("from the bottom");
  return Deep(depth - 1) + 1;
}

int Compare(const void* a, const void* b) {
  throw std::out_of_range(std::to_string(*static_cast<const int*>(a) - *static_cast<const int*>(b)));
}

}  // namespace

int main() {
  std::string caught;
  try {
    Deep(40);
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  Expect(caught == "from the bottom", "an exception thrown 40 frames down is caught with its text");

  int values[] = {3, 1, 2};
  bool outOfRange = false;
  try {
    std::qsort(values, 3, sizeof values[0], Compare);
  } catch (const std::out_of_range&) {
    outOfRange = true;
  }
  Expect(outOfRange, "an exception thrown through the C library's qsort is caught by its type");

  int rethrown = 0;
  for (int i = 0; i < 1000; ++i) {
    try {
      try {
        Deep(i % 7);
      } catch (...) {
        throw;
      }
    } catch (const std::exception&) {
      ++rethrown;
    }
  }
  Expect(rethrown == 1000, "a thousand rethrown exceptions are all caught");

  std::random_device device;
  std::set<unsigned> seen;
  for (int i = 0; i < 16; ++i) seen.insert(device());
  Expect(seen.size() > 8, "std::random_device gives varied numbers");
  return failures == 0 ? 0 : 1;
}
