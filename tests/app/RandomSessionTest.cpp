// The whole program under random sequences of what a user and the desktop do (the driver is
// tests/app/MenuSession.h, shared with the fuzz target menu_session): each seed is one run of
// the program, made twice so that the second run's counts, the heap included, must come back
// exactly. A failure prints the seed, the rule broken and every step.
//
// WELCOME_MENU_SEED=n reruns that seed alone and prints its steps; WELCOME_MENU_SEEDS=n sets
// how many seeds the test tries (default kSeeds, from WELCOME_MENU_FIRST_SEED, default 1),
// WELCOME_MENU_STEPS=n the most steps of each.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MenuSession.h"
#include "Testing.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

constexpr uint64_t kSeeds = 120;
constexpr int kSteps = 200;

// Seeds that once found a fault, each run every time (what they found is in TESTING.md).
const uint64_t kRegressionSeeds[] = {0};

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class RandomSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { display::UseHeadless(1024, 768); }
  void TearDown() override {
    headless::SetIdleHandler(nullptr);
    platform_test::ResetWindowManager();
  }

  // Runs one seed; false (with everything needed to rerun it reported) when it broke a rule.
  bool RunSeed(uint64_t seed, int steps, bool print) {
    menu_session::Options options;
    options.maxSteps = steps;
    menu_session::Result r =
        menu_session::RunTwice([seed, steps] { return menu_session::SeededSource(seed, steps); }, options);
    ++m_runs;
    m_launches += r.launches;
    m_refused += r.refused;
    m_helps += r.helps;
    m_steps += static_cast<long>(r.steps.size());
    if (r.maxNesting > m_maxNesting) m_maxNesting = r.maxNesting;
    if (print) std::printf("seed %llu:\n%s", static_cast<unsigned long long>(seed), r.Describe().c_str());
    if (r.ok) return true;
    ADD_FAILURE() << "seed " << seed << ": " << r.failure << "\nrerun it alone: WELCOME_MENU_SEED=" << seed
                  << " WELCOME_MENU_STEPS=" << steps << " " << ::testing::internal::GetArgvs()[0]
                  << "\nthe steps:\n"
                  << r.Describe();
    return false;
  }

  long m_runs = 0, m_launches = 0, m_refused = 0, m_helps = 0, m_steps = 0;
  int m_maxNesting = 0;
};

TEST_F(RandomSessionTest, EveryRandomSequenceKeepsTheRulesAndEndsTheProgramClean) {
  const int steps = static_cast<int>(EnvNumber("WELCOME_MENU_STEPS", kSteps));
  const auto started = std::chrono::steady_clock::now();
  if (std::getenv("WELCOME_MENU_SEED")) {
    RunSeed(EnvNumber("WELCOME_MENU_SEED", 0), steps, true);
    return;
  }
  for (uint64_t seed : kRegressionSeeds) RunSeed(seed, steps, false);
  const uint64_t seeds = EnvNumber("WELCOME_MENU_SEEDS", kSeeds);
  const uint64_t first = EnvNumber("WELCOME_MENU_FIRST_SEED", 1);
  int failures = 0;
  for (uint64_t seed = first; seed < first + seeds && failures < 3; ++seed)
    if (!RunSeed(seed, steps, false)) ++failures;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[random] %ld sequences (each run twice), %ld steps, %ld launches (%ld refused), %ld help calls, "
              "up to %d failure boxes at once; %.1f s\n",
              m_runs, m_steps, m_launches, m_refused, m_helps, m_maxNesting, seconds);
  // The sequences reach what they are meant to: launches, refusals with their boxes, help.
  EXPECT_GT(m_launches, 0);
  EXPECT_GT(m_refused, 0);
  EXPECT_GT(m_maxNesting, 0);
  EXPECT_GT(m_helps, 0);
}

}  // namespace
