// The menu's costs on the headless display, measured in one run: the start of the program to
// its first complete frame (and the peak memory of that run) as a separate process, and, on a
// live menu, one full repaint, one hover change of an icon button and one poll tick of the link.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

#include "Framework.h"
#include "MenuApp.h"
#include "MenuDialog.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

extern char** environ;

namespace {

std::string g_snapshotTool;
CMenuDialog* g_menu = nullptr;

// The whole program, from exec to the first frame it shows, and the peak memory of such a run.
void BM_StartToFirstFrame(benchmark::State& state) {
  long peakKiB = 0;
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>(g_snapshotTool.c_str()), const_cast<char*>("--first-frame"), nullptr};
    pid_t pid;
    auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the snapshot tool");
      return;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
  }
  state.counters["peak_MiB"] = peakKiB / 1024.0;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FullRepaint(benchmark::State& state) {
  HWND dlg = g_menu->GetSafeHwnd();
  for (auto _ : state)
    ::RedrawWindow(dlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The pointer enters the button (it lights and captures) and then moves over the picture
// (it darkens and releases): two hover changes, each repainted.
void BM_HoverChangeTwice(benchmark::State& state) {
  CIconButton& button = g_menu->m_buttonQuickTime;
  CRect rect;
  button.GetWindowRect(&rect);
  CRect dialog;
  g_menu->GetWindowRect(&dialog);
  const LPARAM inside = MAKELPARAM(rect.Width() / 2, rect.Height() / 2);
  POINT picture = {dialog.left + dialog.Width() / 2, dialog.bottom - 10};
  button.ScreenToClient(&picture);
  const LPARAM outside = MAKELPARAM(picture.x, picture.y);
  for (auto _ : state) {
    button.SendMessage(WM_MOUSEMOVE, 0, inside);
    button.UpdateWindow();
    button.SendMessage(WM_MOUSEMOVE, 0, outside);
    button.UpdateWindow();
  }
  if (button.IsMouseOver()) state.SkipWithError("the button stayed lit");
  // Each iteration is two changes: the time of one.
  state.counters["per_change"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HoverChangeTwice)->Unit(benchmark::kMicrosecond);

// A poll tick of the hovered link while the pointer still rests on it.
void BM_LinkPollTick(benchmark::State& state) {
  CLinkStatic& link = g_menu->m_link;
  CRect rect;
  link.GetWindowRect(&rect);
  // The pointer goes onto the link through the queue, so that the position of the last
  // message retrieved, which the tick reads, is on the link.
  headless::MouseMove(rect.left + 2, rect.top + 2);
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  link.UpdateWindow();
  if (!link.IsHovered()) state.SkipWithError("the link did not light");
  for (auto _ : state) link.SendMessage(WM_TIMER, 1, 0);
  if (!link.IsHovered()) state.SkipWithError("the link left its hover state");
}
BENCHMARK(BM_LinkPollTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  self[n > 0 ? n : 0] = 0;
  std::string dir(self);
  dir = dir.substr(0, dir.rfind('/'));
  g_snapshotTool = dir + "/../../bin/welcome-snapshot";
  setenv("WELCOME_HEADLESS", "1", 1);

  benchmark::Initialize(&argc, argv);
  display::UseHeadless(1024, 768);
  CMenuDialog dlg;
  bool ran = false;
  headless::SetIdleHandler([&]() {
    if (ran) return false;
    ran = true;
    g_menu = &dlg;
    benchmark::RunSpecifiedBenchmarks();
    ::PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  });
  dlg.DoModal();
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
