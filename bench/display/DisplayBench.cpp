// Presenting the menu's full frame through the SDL display's Present at 96, 144 and 192 dpi,
// where the program draws a window of 528 x 339, 792 x 508 and 1056 x 678 pixels and the
// display copies them one to one (SDL's dummy video driver: a window surface in memory, so
// the figure is the display's own work and not the X server's).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/Display.h"

namespace {

constexpr int kW96 = 528, kH96 = 339;  // the menu's client area at 96 dpi

std::vector<uint32_t> Frame(int w, int h) {
  std::vector<uint32_t> v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
  return v;
}

void BM_SdlPresent(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const int kW = kW96 * dpi / 96, kH = kH96 * dpi / 96;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("WELCOME_SCALE", std::to_string(dpi / 96.0).c_str(), 1);
  display::Reset();
  display::Display* d = display::Current();
  if (!d || d->IsHeadless()) {
    state.SkipWithError("no SDL display on the dummy driver");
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
  std::vector<uint32_t> frame = Frame(kW, kH);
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
