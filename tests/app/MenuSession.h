// A whole run of the welcome menu program (the real CMenuApp through AfxWinMain, its
// CMenuDialog and the platform on the headless display) under a random sequence of what a
// user and the desktop do: the pointer moved anywhere fast or slowly, each mouse button
// pressed, released and double-clicked, drags out of a pressed button, keys, the focus
// taken away and given back, time passing, the shell succeeding or refusing (a hook: no
// program is started), the failure box up while more input comes, close boxes.
//
// After every step the platform's invariants are checked; when the sequence is over the
// menu is closed, and the program must have ended as it is meant to with every count back
// where it started. The choices come from a Source: a seeded generator (the test in
// `make test`) or the fuzzer's bytes (the fuzz target), so one driver serves both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace menu_session {

// Where the choices come from.
class Source {
 public:
  virtual ~Source() = default;
  // A choice in [0, n), n >= 1.
  virtual unsigned Pick(unsigned n) = 0;
  // True once no more steps should be taken (the fuzzer's bytes are used up).
  virtual bool Exhausted() const = 0;
  // The driver took a step.
  virtual void StepTaken() {}
};

// A seeded generator that gives `steps` steps' worth of choices.
class SeededSource final : public Source {
 public:
  SeededSource(uint64_t seed, int steps) : m_engine(seed), m_steps(steps) {}
  unsigned Pick(unsigned n) override { return static_cast<unsigned>(m_engine() % n); }
  bool Exhausted() const override { return m_taken >= m_steps; }
  void StepTaken() override { ++m_taken; }

 private:
  std::mt19937_64 m_engine;
  int m_steps;
  int m_taken = 0;
};

// The fuzzer's bytes: one byte a choice (two for wide ones); exhausted when they run out.
class ByteSource final : public Source {
 public:
  ByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  unsigned Pick(unsigned n) override {
    unsigned v = Next();
    if (n > 256) v = v | (Next() << 8);
    return v % n;
  }
  bool Exhausted() const override { return m_offset >= m_size; }

 private:
  unsigned Next() { return m_offset < m_size ? m_data[m_offset++] : 0; }
  const uint8_t* m_data;
  size_t m_size;
  size_t m_offset = 0;
};

// What must come back after a run: GDI objects by kind, icons, windows, timers, the image
// library's blocks, the wait cursor count, and the heap in use.
struct Counts {
  int gdi[9] = {};  // pen, brush, font, bitmap, palette, region, DC, memory DC, all
  int icons = 0, windows = 0, timers = 0, blocks = 0, waitCursor = 0;
  size_t heap = 0;
  static Counts Take();
  // The differences, empty when the counts are the same; the heap only when `heap`.
  std::string Differences(const Counts& after, bool heap) const;
};

struct Result {
  bool ok = true;
  std::string failure;             // the first rule broken, with the step it came after
  std::vector<std::string> steps;  // every step taken, in order
  int exitCode = -1;               // AfxWinMain's
  int launches = 0, refused = 0, boxes = 0, helps = 0;  // what the sequence caused
  int maxNesting = 0;              // the most failure boxes up at once
  Counts before, after;
  // The steps as numbered lines.
  std::string Describe() const;
};

struct Options {
  // Most steps before the driver closes the menu itself (the fuzzer's bytes may end sooner).
  int maxSteps = 200;
  // Whether the counts must come back (the first run of a process loads shared icons and art)
  // and the heap with them.
  bool checkCounts = true;
  bool checkHeap = true;
};

// Runs the program once. The headless display must be in use; the shell, help and message
// box hooks are set for the run and taken away afterwards.
Result Run(Source& source, const Options& options);

// Runs the same choices twice (the first run fills what the platform fills once: glyphs,
// icons, system art), each checked for the rules and the program's end, and checks the
// second's counts, the heap included. `make` gives a new
// source with the same choices each time.
template <class MakeSource>
Result RunTwice(MakeSource make, const Options& options) {
  {
    auto warm = make();
    Options first = options;
    first.checkCounts = false;
    first.checkHeap = false;
    Result r = Run(warm, first);
    if (!r.ok) return r;
  }
  auto source = make();
  return Run(source, options);
}

}  // namespace menu_session
