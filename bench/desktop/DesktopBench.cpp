// Start-up on a real display, side by side in one run: the menu from the staged CD folder, a
// plain SDL software window of the same size (as SDL starts by default, and without the X
// input method, as the menu starts), and xmessage. Each is started as a separate
// process; the time is from the start to the first painted frame of its window (the window
// mapped and its pixels no longer of one colour, read back from the X server each time it
// reports drawing into the window), and the peak
// memory is that of the whole run (the process is ended by SIGTERM once painted).
// Needs DISPLAY (tools/run-bench.sh starts an Xvfb for it).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FirstPaint.h"

extern char** environ;

namespace {

std::string g_menu, g_oldMenu, g_sdlWindow, g_xmessage;
Display* g_display = nullptr;
int g_damageEvent = 0;

using firstpaint::Clock;

// Starts the program; returns the seconds to its first painted window (negative on failure)
// and its peak memory in KiB.
double Run(const std::vector<std::string>& args, long* peakKiB) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  XSync(g_display, True);  // forget the maps of earlier runs
  pid_t pid;
  auto start = Clock::now();
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  double seconds = -1;
  auto deadline = start + std::chrono::seconds(10);
  if (Window w = firstpaint::NextMapped(g_display, deadline);
      w && firstpaint::WaitPainted(g_display, g_damageEvent, w, deadline))
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  kill(pid, SIGTERM);
  int status = 0;
  struct rusage usage {};
  // A program that does not end within five seconds of the signal is ended.
  for (int i = 0; i < 500 && wait4(pid, &status, WNOHANG, &usage) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (kill(pid, 0) == 0) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  *peakKiB = usage.ru_maxrss;
  return seconds;
}

void StartToFirstPaint(benchmark::State& state, const std::vector<std::string>& args) {
  long peak = 0;
  for (auto _ : state) {
    long kib = 0;
    double s = Run(args, &kib);
    if (s < 0) {
      state.SkipWithError(("no painted window from " + args[0]).c_str());
      return;
    }
    state.SetIterationTime(s);
    peak = std::max(peak, kib);
  }
  state.counters["peak_MiB"] = peak / 1024.0;
}

void BM_Menu(benchmark::State& state) { StartToFirstPaint(state, {g_menu}); }
// The program as it was before a change (WELCOME_BENCH_OLD_MENU), when one is given.
void BM_OldMenu(benchmark::State& state) { StartToFirstPaint(state, {g_oldMenu}); }
void BM_PlainSdlWindow(benchmark::State& state) { StartToFirstPaint(state, {g_sdlWindow, "528", "339"}); }
void BM_PlainSdlWindowNoInputMethod(benchmark::State& state) {
  StartToFirstPaint(state, {g_sdlWindow, "528", "339", "no-input-method"});
}
void BM_Xmessage(benchmark::State& state) {
  StartToFirstPaint(state, {g_xmessage, "-center", "Welcome To Quillmoor"});
}
// One start per repetition, so that the median is that of single starts: a start now and then
// takes several times as long (the server or the machine busy elsewhere), and a mean over a
// few starts follows those. The starts of the four programs are interleaved at random
// (tools/run-bench.sh asks for it). The min and max rows give the fastest and slowest start
// (and the largest peak memory of all).
double Smallest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
void Starts(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(41)->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", Smallest);
  b->ComputeStatistics("max", Largest);
}
// At the desktop's density (the menu reads WELCOME_SCALE first), beside a plain SDL window of
// the menu's size there: 528 x 339, 792 x 480 and 1056 x 650 at 96, 144 and 192 dpi.
struct Density {
  int dpi;
  const char* scale;
  const char* width;
  const char* height;
};
const Density kDensities[] = {{96, "1", "528", "339"}, {144, "1.5", "792", "480"}, {192, "2", "1056", "650"}};
const Density& DensityOf(int dpi) {
  for (const Density& d : kDensities)
    if (d.dpi == dpi) return d;
  return kDensities[0];
}
void BM_MenuAtDensity(benchmark::State& state) {
  setenv("WELCOME_SCALE", DensityOf(static_cast<int>(state.range(0))).scale, 1);
  StartToFirstPaint(state, {g_menu});
  unsetenv("WELCOME_SCALE");
}
void BM_PlainSdlWindowAtDensity(benchmark::State& state) {
  const Density& d = DensityOf(static_cast<int>(state.range(0)));
  StartToFirstPaint(state, {g_sdlWindow, d.width, d.height});
}
BENCHMARK(BM_Menu)->Apply(Starts);
BENCHMARK(BM_MenuAtDensity)->Arg(96)->Arg(144)->Arg(192)->Apply(Starts);
BENCHMARK(BM_PlainSdlWindowAtDensity)->Arg(96)->Arg(144)->Arg(192)->Apply(Starts);
BENCHMARK(BM_PlainSdlWindow)->Apply(Starts);
BENCHMARK(BM_PlainSdlWindowNoInputMethod)->Apply(Starts);
BENCHMARK(BM_Xmessage)->Apply(Starts);

std::string Beside(const char* self, const std::string& relative) {
  std::string s = self;
  size_t slash = s.rfind('/');
  return (slash == std::string::npos ? std::string(".") : s.substr(0, slash)) + "/" + relative;
}

}  // namespace

int main(int argc, char** argv) {
  g_display = XOpenDisplay(nullptr);
  if (!g_display) {
    fprintf(stderr, "desktop_bench: no X display (run it through tools/run-bench.sh)\n");
    return 1;
  }
  int damageError = 0;
  int major = 1, minor = 1;  // the version is agreed before the extension's first request
  if (!XDamageQueryExtension(g_display, &g_damageEvent, &damageError) ||
      !XDamageQueryVersion(g_display, &major, &minor)) {
    fprintf(stderr, "desktop_bench: the X server has no damage extension\n");
    return 1;
  }
  XSelectInput(g_display, DefaultRootWindow(g_display), SubstructureNotifyMask);
  const char* menu = getenv("WELCOME_BENCH_MENU");
  g_menu = menu ? menu : Beside(argv[0], "../../cd/welcome");
  g_sdlWindow = Beside(argv[0], "sdl_window");
  g_xmessage = "/usr/bin/xmessage";
  if (const char* old = getenv("WELCOME_BENCH_OLD_MENU"); old && *old) {
    g_oldMenu = old;
    benchmark::RegisterBenchmark("BM_OldMenu", BM_OldMenu)->Apply(Starts);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XCloseDisplay(g_display);
  return 0;
}
