// The image library's operations side by side with what the memory allows (memset, memcpy)
// and with the peers (OpenCV, pixman), on the menu's picture size and on a large image.
// Single-threaded: OpenCV is told to use one thread.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "DibRGB24.h"

namespace {

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

const Size kMenu = {640, 430};
const Size kLarge = {4096, 4096};

// An image with a picture in it (the contents do not change the speed of these operations).
std::unique_ptr<CDibRGB24> MakeDib(Size s) {
  auto dib = std::make_unique<CDibRGB24>();
  if (!dib->Create(s.width, s.height)) return nullptr;
  dib->FillCheckerboard();
  return dib;
}

cv::Mat MakeMat(Size s) {
  cv::Mat m(s.height, s.width, CV_8UC3);
  for (int y = 0; y < s.height; ++y) {
    uint8_t* row = m.ptr<uint8_t>(y);
    for (int i = 0; i < 3 * s.width; ++i) row[i] = static_cast<uint8_t>(i * 7 + y);
  }
  return m;
}

void Register(const std::string& name, std::size_t bytes, std::function<void()> body) {
  benchmark::RegisterBenchmark(name.c_str(), [bytes, body](benchmark::State& state) {
    for (auto _ : state) {
      body();
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  })->Unit(benchmark::kMicrosecond);
}

// Keeps the buffers of the registered benchmarks alive until the run is over.
struct Keep {
  std::vector<std::shared_ptr<void>> items;
  template <class T>
  T* Add(std::shared_ptr<T> item) {
    items.push_back(item);
    return item.get();
  }
} g_keep;

void RegisterWholeImage(Size s) {
  const std::string n = s.Name();
  CDibRGB24* dib = g_keep.Add(std::shared_ptr<CDibRGB24>(MakeDib(s)));
  const std::size_t bytes = dib->GetImageSize();
  uint8_t* raw = g_keep.Add(std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>()));
  uint8_t* raw2 = g_keep.Add(std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>()));
  std::memset(raw, 1, bytes);
  std::memset(raw2, 2, bytes);
  cv::Mat* mat = g_keep.Add(std::make_shared<cv::Mat>(MakeMat(s)));
  cv::Mat* flipped = g_keep.Add(std::make_shared<cv::Mat>(s.height, s.width, CV_8UC3));

  Register("Fill/" + n + "/CDibRGB24", bytes, [dib] { dib->Fill(RGB(0x33, 0x22, 0x11)); });
  Register("Fill/" + n + "/memset", bytes, [raw, bytes] { std::memset(raw, 0x5A, bytes); });
  Register("Fill/" + n + "/cv::Mat::setTo", bytes, [mat] { mat->setTo(cv::Scalar(0x11, 0x22, 0x33)); });
  Register("Clear/" + n + "/CDibRGB24", bytes, [dib] { dib->Clear(); });
  Register("Clear/" + n + "/memset", bytes, [raw, bytes] { std::memset(raw, 0, bytes); });
  Register("Clear/" + n + "/cv::Mat::setTo", bytes, [mat] { mat->setTo(cv::Scalar(0, 0, 0)); });
  Register("FlipVertical/" + n + "/CDibRGB24", bytes, [dib] { dib->FlipVertical(); });
  Register("FlipVertical/" + n + "/memcpy", bytes, [raw, raw2, bytes] { std::memcpy(raw2, raw, bytes); });
  Register("FlipHorizontal/" + n + "/CDibRGB24", bytes, [dib] { dib->FlipHorizontal(); });
  Register("FlipHorizontal/" + n + "/cv::flip", bytes, [mat, flipped] { cv::flip(*mat, *flipped, 1); });
  Register("FillCheckerboard/" + n + "/CDibRGB24", bytes, [dib] { dib->FillCheckerboard(); });
  Register("ClampDarkLevels/" + n + "/CDibRGB24", bytes, [dib] { dib->ClampDarkLevels(); });
}

// pixman's nearest scaling between 32-bit images, its fastest case.
struct PixmanScale {
  std::vector<uint32_t> srcBits, destBits;
  pixman_image_t* src = nullptr;
  pixman_image_t* dest = nullptr;
  Size to;
  PixmanScale(Size from, Size to) : srcBits(std::size_t(from.width) * from.height, 0x00406080), destBits(std::size_t(to.width) * to.height), to(to) {
    src = pixman_image_create_bits(PIXMAN_x8r8g8b8, from.width, from.height, srcBits.data(), 4 * from.width);
    dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, to.width, to.height, destBits.data(), 4 * to.width);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(from.width) / to.width),
                                pixman_double_to_fixed(double(from.height) / to.height));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  ~PixmanScale() {
    pixman_image_unref(src);
    pixman_image_unref(dest);
  }
  void Run() { pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dest, 0, 0, 0, 0, 0, 0, to.width, to.height); }
};

void RegisterScaling(Size from, Size to, bool nearest) {
  const std::string n = from.Name() + "->" + to.Name();
  CDibRGB24* src = g_keep.Add(std::shared_ptr<CDibRGB24>(MakeDib(from)));
  CDibRGB24* dest = g_keep.Add(std::shared_ptr<CDibRGB24>(MakeDib(to)));
  const std::size_t bytes = 3 * std::size_t(to.width) * to.height;  // bytes produced
  cv::Mat* matFrom = g_keep.Add(std::make_shared<cv::Mat>(MakeMat(from)));
  cv::Mat* matTo = g_keep.Add(std::make_shared<cv::Mat>(to.height, to.width, CV_8UC3));
  const cv::Size cvTo(to.width, to.height);
  if (nearest) {
    Register("CopyRegionNearest/" + n + "/CDibRGB24", bytes,
             [src, dest] { src->CopyRegion(dest, nullptr, nullptr, 0, TRUE); });
    PixmanScale* pixman = g_keep.Add(std::make_shared<PixmanScale>(from, to));
    Register("CopyRegionNearest/" + n + "/pixman", bytes, [pixman] { pixman->Run(); });
    Register("CopyRegionNearest/" + n + "/cv::resize", bytes,
             [matFrom, matTo, cvTo] { cv::resize(*matFrom, *matTo, cvTo, 0, 0, cv::INTER_NEAREST); });
  } else {
    Register("CopyRegionAverage/" + n + "/CDibRGB24", bytes,
             [src, dest] { src->CopyRegion(dest, nullptr, nullptr, 0, FALSE); });
    Register("CopyRegionAverage/" + n + "/cv::resize", bytes,
             [matFrom, matTo, cvTo] { cv::resize(*matFrom, *matTo, cvTo, 0, 0, cv::INTER_AREA); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  for (Size s : {kMenu, kLarge}) RegisterWholeImage(s);
  RegisterScaling(kMenu, {1920, 1290}, true);
  RegisterScaling(kLarge, kMenu, true);
  RegisterScaling(kLarge, kMenu, false);
  RegisterScaling({1280, 860}, kMenu, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
