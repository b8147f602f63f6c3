// Fuzz target: bitmap resources. The bytes are an RT_BITMAP entry (a DIB without its file
// header) read through the decoder and through LoadBitmapA and LoadImageA (the size and the
// monochrome flag taken from the input's last bytes). A bitmap loads exactly when the decoder
// takes the DIB, has the decoded size and pixels, and every object made is given back.
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "LoaderEntries.h"
#include "Testing.h"
#include "Win32.h"
#include "resources/Internal.h"

namespace {

constexpr WORD kTypes[1] = {2};  // RT_BITMAP
constexpr WORD kIds[1] = {1};

// The pixels of a bitmap as 0x00RRGGBB words, rows top-down.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  FUZZ_CHECK(dc != nullptr);
  FUZZ_CHECK(GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), out.data(), &bmi, DIB_RGB_COLORS) == height);
  DeleteDC(dc);
  return out;
}

void CheckSize(HBITMAP bitmap, int width, int height) {
  BITMAP bm{};
  FUZZ_CHECK(GetObjectA(bitmap, sizeof(bm), &bm) == sizeof(bm));
  FUZZ_CHECK(bm.bmWidth == width && bm.bmHeight == height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::LoaderEntries<1> entries(kTypes, kIds);
  FUZZ_CHECK(entries.Registered());
  entries.Set(0, data, size);
  const int objectsBefore = platform_test::LiveGdiObjects();

  resources::Picture pic;
  const bool decoded = resources::DecodeBitmap(data, size, &pic);
  const size_t count = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
  if (decoded) {
    FUZZ_CHECK(pic.width > 0 && pic.height > 0 && pic.pixels.size() == count && pic.mask.empty() && !pic.hasAlpha);
    for (uint32_t p : pic.pixels) FUZZ_CHECK((p >> 24) == 0);
  }

  HBITMAP plain = LoadBitmapA(fuzz::Module(), MAKEINTRESOURCEA(1));
  FUZZ_CHECK((plain != nullptr) == decoded);
  if (plain) {
    CheckSize(plain, pic.width, pic.height);
    if (count <= 65536) FUZZ_CHECK(PixelsOf(plain, pic.width, pic.height) == pic.pixels);
    DeleteObject(plain);
  }

  const uint8_t a = size > 0 ? data[size - 1] : 0, b = size > 1 ? data[size - 2] : 0;
  const int cx = a % 48, cy = b % 48;
  const UINT flags = (a & 0x80) ? LR_MONOCHROME : 0;
  HBITMAP sized = static_cast<HBITMAP>(LoadImageA(fuzz::Module(), MAKEINTRESOURCEA(1), IMAGE_BITMAP, cx, cy, flags));
  FUZZ_CHECK((sized != nullptr) == decoded);
  if (sized) {
    const int w = cx ? cx : pic.width, h = cy ? cy : pic.height;
    CheckSize(sized, w, h);
    if (flags & LR_MONOCHROME && static_cast<size_t>(w) * h <= 65536)
      for (uint32_t p : PixelsOf(sized, w, h)) FUZZ_CHECK(p == 0 || p == 0x00FFFFFF);
    DeleteObject(sized);
  }

  entries.ClearAll();
  FUZZ_CHECK(platform_test::LiveGdiObjects() == objectsBefore);
  return 0;
}
