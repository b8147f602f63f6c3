// A tiny 32-bit surface with a DC on it, and helpers to read its pixels, for the gdi tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Testing.h"
#include "Win32.h"
#include "display/Display.h"
#include "gdi/Gdi.h"

namespace gdi_test {

constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0, kRed = 0x00FF0000, kGreen = 0x0000FF00, kBlue = 0x000000FF;

// Owns a surface of w x h pixels filled with `fill` and a surface DC over all of it.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t fill = kWhite, const RECT* clips = nullptr, int clipCount = -1)
      : pixels_(static_cast<size_t>(w) * h, fill) {
    surface_.pixels = pixels_.data();
    surface_.width = w;
    surface_.height = h;
    surface_.stride = w;
    hdc_ = gdi::CreateSurfaceDC(&surface_, 0, 0, clips, clips != nullptr ? clipCount : 0);
  }
  ~Canvas() { DeleteDC(hdc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return hdc_; }
  display::Surface* surface() { return &surface_; }
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * surface_.width + x]; }
  void set(int x, int y, uint32_t v) { pixels_[static_cast<size_t>(y) * surface_.width + x] = v; }
  int width() const { return surface_.width; }
  int height() const { return surface_.height; }
  void Fill(uint32_t v) { std::fill(pixels_.begin(), pixels_.end(), v); }

  // The picture as rows of characters: '#' for `ink`, '.' for anything else.
  std::string Picture(uint32_t ink) const {
    std::string s;
    for (int y = 0; y < surface_.height; ++y) {
      for (int x = 0; x < surface_.width; ++x) s += at(x, y) == ink ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  int Count(uint32_t v) const {
    int n = 0;
    for (uint32_t p : pixels_) n += p == v ? 1 : 0;
    return n;
  }

 private:
  std::vector<uint32_t> pixels_;
  display::Surface surface_;
  HDC hdc_ = nullptr;
};

// Checks that the live object counts come back to where they were.
class LeakCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    gdiBefore_ = platform_test::LiveGdiObjects(0);
    iconsBefore_ = platform_test::LiveIcons();
  }
  void TearDown() override {
    EXPECT_EQ(platform_test::LiveGdiObjects(0), gdiBefore_) << "GDI objects leaked";
    EXPECT_EQ(platform_test::LiveIcons(), iconsBefore_) << "icons leaked";
  }

 private:
  int gdiBefore_ = 0;
  int iconsBefore_ = 0;
};

// A memory DC with a 32-bit bitmap of its own.
class MemoryDC {
 public:
  MemoryDC(int w, int h, bool mono = false) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(nullptr, w, h);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryDC() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace gdi_test
