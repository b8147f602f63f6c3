// Helpers of the fuzz targets: a reader that turns the fuzzer's bytes into numbers (zeros once
// they run out, so every input is usable), and the check that stops a run on a wrong result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  size_t Remaining() const { return m_size - m_offset; }
  bool Empty() const { return m_offset == m_size; }

  uint8_t U8() { return m_offset < m_size ? m_data[m_offset++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
  uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
  bool Bool() { return (U8() & 1) != 0; }
  // A value in [lo, hi] (hi - lo below 2^16).
  int Range(int lo, int hi) { return lo + static_cast<int>(U16() % static_cast<unsigned>(hi - lo + 1)); }
  // Up to `count` bytes from here on; `*got` says how many there were.
  const uint8_t* Take(size_t count, size_t* got) {
    const uint8_t* p = m_data + m_offset;
    *got = count < Remaining() ? count : Remaining();
    m_offset += *got;
    return p;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_offset = 0;
};

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

// Stops the run (a crash for the fuzzer, a failure for the replay) when `cond` is false.
#define FUZZ_CHECK(cond)                                    \
  do {                                                      \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__);   \
  } while (0)
