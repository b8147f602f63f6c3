// What the disc must read before the menu shows: the program started from a cold page cache
// (its file written out and dropped from the cache before each start), and at its first
// painted frame (seen as the desktop benchmark sees it: bench/desktop/FirstPaint.h)
//   resident_KiB  the bytes of the program file mapped into the process (the Rss of the
//                 file's mappings in /proc/PID/smaps, the kernel's fault-around included,
//                 counted page by page from the process's page table);
//   regions       the separate runs of those pages in the file (each a seek on a disc);
//   drive_s       what a 24x CD drive would spend on them: resident_KiB at 3.6 MB/s plus
//                 0.1 s per region;
//   cached_KiB    the bytes of the file in the page cache then, the kernel's read-ahead of
//                 this machine's disk included (cached_regions: their runs);
//   file_KiB      the program's size.
// The time of each repetition is the start to the first painted frame from the cold cache.
// The staged program (../../cd/welcome, or WELCOME_BENCH_MENU) and, when given, the program
// before a change (WELCOME_BENCH_OLD_MENU) run side by side, one start per repetition,
// interleaved at random (tools/run-bench.sh asks for it). Needs DISPLAY.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../desktop/FirstPaint.h"

extern char** environ;

namespace {

Display* g_display = nullptr;
int g_damageEvent = 0;
const long kPage = sysconf(_SC_PAGESIZE);

struct Cached {
  long pages = 0;
  long regions = 0;
};

// The file's pages in the page cache and the runs they form.
bool InCache(const std::string& path, Cached* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  fstat(fd, &st);
  size_t pages = (static_cast<size_t>(st.st_size) + kPage - 1) / kPage;
  void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return false;
  std::vector<unsigned char> vec(pages);
  bool ok = mincore(map, static_cast<size_t>(st.st_size), vec.data()) == 0;
  munmap(map, static_cast<size_t>(st.st_size));
  *out = {};
  for (size_t i = 0; i < pages; ++i) {
    if (!(vec[i] & 1)) continue;
    ++out->pages;
    if (i == 0 || !(vec[i - 1] & 1)) ++out->regions;
  }
  return ok;
}

// Writes the file out and drops it from the page cache; true when none of it is left there.
bool DropFromCache(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fsync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  Cached left;
  return InCache(path, &left) && left.pages == 0;
}

// The pages of the file that the process has mapped in (the present bits of its page table
// over the file's mappings, /proc/PID/pagemap), by page of the file: the same pages as the
// Rss of those mappings in /proc/PID/smaps, placed in the file.
bool MappedPages(pid_t pid, const std::string& path, size_t filePages, std::vector<bool>* present) {
  present->assign(filePages, false);
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  int pagemap = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
  if (!maps || pagemap < 0) return false;
  std::string line;
  bool any = false;
  while (std::getline(maps, line)) {
    size_t slash = line.find('/');
    if (slash == std::string::npos || line.compare(slash, std::string::npos, path) != 0) continue;
    unsigned long from = 0, to = 0, offset = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %*s %lx", &from, &to, &offset) != 3) continue;
    any = true;
    for (unsigned long a = from; a < to; a += kPage) {
      uint64_t entry = 0;
      if (pread(pagemap, &entry, sizeof entry, static_cast<off_t>(a / kPage * sizeof entry)) != sizeof entry) break;
      size_t page = (offset + (a - from)) / kPage;
      if ((entry >> 63) & 1 && page < filePages) (*present)[page] = true;
    }
  }
  close(pagemap);
  return any;
}

void ColdStart(benchmark::State& state, const std::string& program) {
  double resident = 0, regions = 0, drive = 0, cachedKiB = 0, cachedRegions = 0;
  struct stat st {};
  stat(program.c_str(), &st);
  const size_t filePages = (static_cast<size_t>(st.st_size) + kPage - 1) / kPage;
  for (auto _ : state) {
    if (!DropFromCache(program)) {
      state.SkipWithError(("could not drop " + program + " from the page cache").c_str());
      return;
    }
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    XSync(g_display, True);  // forget the maps of earlier runs
    pid_t pid;
    auto start = firstpaint::Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError(("could not start " + program).c_str());
      return;
    }
    auto deadline = start + std::chrono::seconds(20);
    Window w = firstpaint::NextMapped(g_display, deadline);
    bool painted = w && firstpaint::WaitPainted(g_display, g_damageEvent, w, deadline);
    double seconds = std::chrono::duration<double>(firstpaint::Clock::now() - start).count();
    std::vector<bool> mapped;
    bool seen = painted && MappedPages(pid, program, filePages, &mapped);
    Cached cached;
    seen = seen && InCache(program, &cached);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (kill(pid, 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    long pages = 0, runs = 0;
    for (size_t i = 0; i < mapped.size(); ++i) {
      pages += mapped[i];
      runs += mapped[i] && (i == 0 || !mapped[i - 1]);
    }
    if (!painted || !seen || pages == 0) {
      state.SkipWithError(("no painted window, or no mapping of the file, from " + program).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    resident += pages * kPage / 1024.0;
    regions += runs;
    drive += pages * kPage / 3.6e6 + 0.1 * runs;
    cachedKiB += cached.pages * kPage / 1024.0;
    cachedRegions += cached.regions;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_KiB"] = st.st_size / 1024.0;
  state.counters["resident_KiB"] = resident / n;
  state.counters["regions"] = regions / n;
  state.counters["drive_s"] = drive / n;
  state.counters["cached_KiB"] = cachedKiB / n;
  state.counters["cached_regions"] = cachedRegions / n;
}

std::string Absolute(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string Beside(const char* self, const std::string& relative) {
  std::string s = self;
  size_t slash = s.rfind('/');
  return (slash == std::string::npos ? std::string(".") : s.substr(0, slash)) + "/" + relative;
}

void Starts(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  g_display = XOpenDisplay(nullptr);
  if (!g_display) {
    fprintf(stderr, "medium_bench: no X display (run it through tools/run-bench.sh)\n");
    return 1;
  }
  int damageError = 0, major = 1, minor = 1;
  if (!XDamageQueryExtension(g_display, &g_damageEvent, &damageError) ||
      !XDamageQueryVersion(g_display, &major, &minor)) {
    fprintf(stderr, "medium_bench: the X server has no damage extension\n");
    return 1;
  }
  XSelectInput(g_display, DefaultRootWindow(g_display), SubstructureNotifyMask);
  const char* menu = getenv("WELCOME_BENCH_MENU");
  static const std::string program = Absolute(menu && *menu ? menu : Beside(argv[0], "../../cd/welcome"));
  benchmark::RegisterBenchmark("BM_ColdStart/menu", [](benchmark::State& s) { ColdStart(s, program); })
      ->Apply(Starts);
  static std::string old;
  if (const char* o = getenv("WELCOME_BENCH_OLD_MENU"); o && *o) {
    old = Absolute(o);
    benchmark::RegisterBenchmark("BM_ColdStart/old_menu", [](benchmark::State& s) { ColdStart(s, old); })
        ->Apply(Starts);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XCloseDisplay(g_display);
  return 0;
}
