// Presenting the menu's full frame through the SDL display's Present at 96, 144 and 192 dpi,
// where the program draws a window of 528 x 339, 792 x 480 and 1056 x 650 pixels and the
// display copies them one to one into the window surface and hands them to the X server (the
// program's SDL carries the X11 driver only: tools/run-bench.sh gives it an Xvfb).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/Display.h"

namespace {

// The menu's client area at each density (welcome-snapshot --dpi N --layout).
struct Frame {
  int dpi, width, height;
};
constexpr Frame kFrames[] = {{96, 528, 339}, {144, 792, 480}, {192, 1056, 650}};

std::vector<uint32_t> Pixels(int w, int h) {
  std::vector<uint32_t> v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
  return v;
}

void BM_SdlPresent(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  int w = kFrames[0].width, h = kFrames[0].height;
  for (const Frame& f : kFrames)
    if (f.dpi == dpi) w = f.width, h = f.height;
  const int kW = w, kH = h;
  setenv("WELCOME_SCALE", std::to_string(dpi / 96.0).c_str(), 1);
  display::Reset();
  display::Display* d = display::Current();
  if (!d || d->IsHeadless()) {
    state.SkipWithError("no SDL display (run it through tools/run-bench.sh, which starts an Xvfb)");
    return;
  }
  display::WindowOptions options;
  int id = d->CreateWindow(0, 0, kW, kH, "bench", options);
  display::Surface* s = id ? d->GetSurface(id) : nullptr;
  if (!s) {
    state.SkipWithError("no window");
    display::Reset();
    return;
  }
  std::vector<uint32_t> frame = Pixels(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) s->pixels[y * s->stride + x] = frame[static_cast<size_t>(y) * kW + x];
  d->Show(id, true);
  const int rect[4] = {0, 0, kW, kH};
  for (auto _ : state) d->Present(id, rect, 1);
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetLabel(std::to_string(kW) + "x" + std::to_string(kH));
  d->DestroyWindow(id);
  display::Reset();
}
BENCHMARK(BM_SdlPresent)->Arg(96)->Arg(144)->Arg(192);

}  // namespace

BENCHMARK_MAIN();
