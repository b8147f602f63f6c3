// Presenting a window at the desktop's scale next to 1x: the menu's full frame (528 x 339)
// copied to a window surface as each pixel a factor x factor block, and the same through the
// SDL display's Present (SDL's dummy video driver: a window surface in memory, so the figure
// is the display's own work and not the X server's).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/Display.h"
#include "display/Scale.h"

namespace {

constexpr int kW = 528, kH = 339;

std::vector<uint32_t> Frame() {
  std::vector<uint32_t> v(static_cast<size_t>(kW) * kH);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
  return v;
}

void BM_PresentScaled(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  std::vector<uint32_t> src = Frame();
  std::vector<uint32_t> dst(static_cast<size_t>(kW) * kH * factor * factor);
  for (auto _ : state) {
    display::scale::PresentScaled(src.data(), kW, 0, 0, kW, kH, factor, reinterpret_cast<uint8_t*>(dst.data()),
                                  kW * factor * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetLabel(std::to_string(kW * factor) + "x" + std::to_string(kH * factor));
}
BENCHMARK(BM_PresentScaled)->Arg(1)->Arg(2)->Arg(3);

void BM_SdlPresent(benchmark::State& state) {
  const std::string factor = std::to_string(state.range(0));
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("WELCOME_SCALE", factor.c_str(), 1);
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
  std::vector<uint32_t> frame = Frame();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) s->pixels[y * s->stride + x] = frame[static_cast<size_t>(y) * kW + x];
  d->Show(id, true);
  const int rect[4] = {0, 0, kW, kH};
  for (auto _ : state) d->Present(id, rect, 1);
  state.SetItemsProcessed(state.iterations() * kW * kH);
  d->DestroyWindow(id);
  display::Reset();
}
BENCHMARK(BM_SdlPresent)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
