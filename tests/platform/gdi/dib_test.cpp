// Device-independent bitmaps: SetDIBitsToDevice, StretchDIBits and GetDIBits at 1, 4, 8,
// 24 and 32 bits, bottom-up and top-down, with their source coordinates and return values.
#include <random>

#include "GdiFixture.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kWhite;
using gdi_test::MemoryDC;

// A BITMAPINFO with room for a colour table, and its bits.
struct Dib {
  // The header, then four bytes per palette entry, then four spare bytes, so the buffer is at
  // least as large as BITMAPINFO with its one-entry colour array even when there is no palette.
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  // The number of bytes in one stored row.
  int stride = 0;

  Dib(int width, int height, int bpp, const std::vector<uint32_t>& palette = {}) {
    info.assign(sizeof(BITMAPINFOHEADER) + 4 * palette.size() + 4, 0);
    BITMAPINFOHEADER& h = header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
      // Palette values are 0x00RRGGBB, and an RGBQUAD stores blue, green, red, reserved.
      RGBQUAD q{static_cast<BYTE>(palette[i]), static_cast<BYTE>(palette[i] >> 8), static_cast<BYTE>(palette[i] >> 16), 0};
      std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + 4 * i, &q, 4);
    }
    // Rows are padded to whole 32-bit units. For example, 3 pixels at 24 bits are 72 bits, so (72
    // + 31) / 32 = 3 units, or 12 bytes; 5 pixels at 1 bit take 4 bytes.
    stride = ((width * bpp + 31) / 32) * 4;
    // A negative height marks a top-down DIB, but the row count is its absolute value.
    bits.assign(static_cast<size_t>(stride) * (height < 0 ? -height : height), 0);
  }
  BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
  // `stored` is the index in the buffer: in a bottom-up DIB, stored row 0 is the bottom row of the
  // picture.
  uint8_t* row(int stored) { return bits.data() + static_cast<size_t>(stride) * stored; }
  // Pixel writers by stored row.
  void Set24(int x, int stored, uint32_t rgb) {
    // A 24-bit pixel is stored as blue, green, red.
    uint8_t* p = row(stored) + 3 * x;
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
  }
  // All four bytes of the value are copied, including the top byte that the alpha tests use.
  void Set32(int x, int stored, uint32_t rgb) { std::memcpy(row(stored) + 4 * x, &rgb, 4); }
  // At 4 bits an even x fills the high nibble and an odd x the low one, keeping the other nibble.
  // At 1 bit the most significant bit is the first pixel, and a zero index leaves the bit as it
  // was, so this relies on the row starting zeroed.
  void SetIndex(int x, int stored, int index) {
    const int bpp = header().biBitCount;
    uint8_t* r = row(stored);
    if (bpp == 8) r[x] = static_cast<uint8_t>(index);
    else if (bpp == 4) r[x / 2] = static_cast<uint8_t>(x % 2 ? (r[x / 2] & 0xF0) | index : (r[x / 2] & 0x0F) | (index << 4));
    else if (index) r[x / 8] = static_cast<uint8_t>(r[x / 8] | (0x80 >> (x % 8)));
  }
};

class Dibs : public gdi_test::LeakCheck {};

TEST_F(Dibs, SetDIBitsToDeviceBottomUp24) {
  Dib d(3, 2, 24);
  d.Set24(0, 1, 0x010203);  // stored row 1 is the top row
  d.Set24(2, 1, 0x040506);
  d.Set24(0, 0, 0x070809);
  Canvas c(4, 3);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 1, 1, 3, 2, 0, 0, 0, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.at(1, 1), 0x010203u);
  EXPECT_EQ(c.at(3, 1), 0x040506u);
  EXPECT_EQ(c.at(1, 2), 0x070809u);
  // Pixels outside the destination rectangle keep the canvas fill.
  EXPECT_EQ(c.at(0, 0), kWhite);
}

TEST_F(Dibs, SourceRectangleOfABottomUpDibCountsFromTheBottom) {
  // One column, four rows; stored row k holds the value k + 1 (row 0 at the bottom).
  Dib d(1, 4, 32);
  for (int k = 0; k < 4; ++k) d.Set32(0, k, static_cast<uint32_t>(k + 1));
  Canvas c(1, 2, 0);
  // ySrc = 1 from the bottom, 2 rows: from the top of the destination, stored rows 2 then 1.
  SetDIBitsToDevice(c.dc(), 0, 0, 1, 2, 0, 1, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
  EXPECT_EQ(c.at(0, 0), 3u);
  EXPECT_EQ(c.at(0, 1), 2u);
  Canvas s(1, 4, 0);
  // The same source rows 2 and 1 are stretched to 4 rows, each doubled, so the result is 3, 3, 2,
  // 2; the expected return is 2.
  EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 1, 4, 0, 1, 1, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 2);
  const uint32_t expected[] = {3, 3, 2, 2};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(s.at(0, y), expected[y]) << y;
}

TEST_F(Dibs, TopDownDibsCountFromTheTop) {
  // In a top-down DIB stored row k is row k from the top, so ySrc = 1 with two rows picks stored
  // rows 1 and 2, which hold the values 2 and 3.
  Dib d(1, -4, 32);
  for (int k = 0; k < 4; ++k) d.Set32(0, k, static_cast<uint32_t>(k + 1));
  Canvas c(1, 2, 0);
  StretchDIBits(c.dc(), 0, 0, 1, 2, 0, 1, 1, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.at(0, 0), 2u);
  EXPECT_EQ(c.at(0, 1), 3u);
}

TEST_F(Dibs, StretchDIBitsColumnMapping) {
  Dib d(2, 1, 24);
  d.Set24(0, 0, 0x0000AA);
  d.Set24(1, 0, 0x0000BB);
  Canvas c(5, 1, 0);
  StretchDIBits(c.dc(), 0, 0, 5, 1, 0, 0, 2, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
  const uint32_t expected[] = {0xAA, 0xAA, 0xAA, 0xBB, 0xBB};  // 3 + 2
  for (int x = 0; x < 5; ++x) EXPECT_EQ(c.at(x, 0), expected[x]) << x;
}

TEST_F(Dibs, PalettedFormats) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  for (int bpp : {1, 4, 8}) {
    // A 1-bit DIB holds two colours, so indices cycle 0, 1, 0, 1, 0; the 4- and 8-bit DIBs use all
    // five colours.
    int colors = bpp == 1 ? 2 : 5;
    std::vector<uint32_t> pal(palette.begin(), palette.begin() + colors);
    Dib d(5, 1, bpp, pal);
    for (int x = 0; x < 5; ++x) d.SetIndex(x, 0, x % colors);
    // The fill colour is not in the palette, so any pixel left undrawn fails the check.
    Canvas c(5, 1, 0x00777777);
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 5, 1, 0, 0, 5, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.at(x, 0), pal[x % colors]) << "bpp " << bpp << " x " << x;
    // The same picture as a device bitmap.
    HBITMAP bmp = CreateDIBitmap(c.dc(), &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(bmp, nullptr);
    HDC mem = CreateCompatibleDC(c.dc());
    HGDIOBJ old = SelectObject(mem, bmp);
    for (int x = 0; x < 5; ++x) {
      uint32_t p = pal[x % colors];
      // Palette entries are 0x00RRGGBB and are split into channels to compare with the COLORREF
      // from GetPixel.
      EXPECT_EQ(GetPixel(mem, x, 0), RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF)) << "bpp " << bpp;
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    // SetDIBitsToDevice onto a device bitmap, then GetDIBits back at 24 bits.
    MemoryDC target(5, 1);
    EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, 5, 1, 0, 0, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
    Dib back(5, 1, 24);
    // Reading back at 24 bits turns the palette indices into plain colours.
    ASSERT_EQ(GetDIBits(target.dc(), target.bitmap(), 0, 1, back.bits.data(), back.bmi(), DIB_RGB_COLORS), 1);
    for (int x = 0; x < 5; ++x) {
      const uint8_t* px = back.row(0) + 3 * x;
      // The 24-bit row is stored as blue, green, red, and is rebuilt here as 0x00RRGGBB.
      uint32_t got = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
      EXPECT_EQ(got, pal[x % colors]) << "round trip, bpp " << bpp << " x " << x;
    }
  }
}

TEST_F(Dibs, GetDIBitsRoundTrips) {
  // A 3x4 device bitmap with distinct pixels.
  MemoryDC mem(3, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(mem.dc(), x, y, RGB(x * 40 + 1, y * 50 + 2, 77));
  HBITMAP bmp = mem.bitmap();
  for (int bpp : {24, 32}) {
    for (int sign : {1, -1}) {
      // The picture is read into both bottom-up and top-down buffers; because SetDIBitsToDevice
      // uses the same header, each must draw back unchanged.
      Dib d(3, 4 * sign, bpp);
      int lines = GetDIBits(mem.dc(), bmp, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
      EXPECT_EQ(lines, 4);
      // Back onto a surface: the same picture.
      Canvas c(3, 4, 0);
      SetDIBitsToDevice(c.dc(), 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(c.at(x, y), static_cast<uint32_t>(((x * 40 + 1) << 16) | ((y * 50 + 2) << 8) | 77))
              << bpp << " " << sign << " " << x << "," << y;
    }
  }
}

// Every byte of a row is written, whatever the buffer held: the pixels, then zeros to the
// row's end, also where the DIB is wider than the bitmap; at 1 bit a light pixel is a one.
TEST_F(Dibs, GetDIBitsWritesWholeRows) {
  // A 3 x 2 bitmap is read into DIBs that are as wide or wider, at 24, 32 and 1 bits.
  MemoryDC mem(3, 2);
  // The test treats RGB(10, 230, 30) as light: it becomes a one bit at 1 bit per pixel.
  const COLORREF colours[2][3] = {{RGB(255, 255, 255), RGB(0, 0, 0), RGB(10, 230, 30)},
                                  {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(mem.dc(), x, y, colours[y][x]);
  struct Case {
    int bpp, width;
  };
  // Widths of 5 and 40 make the DIB wider than the bitmap. At 1 bit, 40 pixels give a stride of 8
  // bytes, of which only the first three bits come from the bitmap.
  for (Case c : {Case{24, 3}, Case{24, 5}, Case{32, 5}, Case{1, 3}, Case{1, 40}}) {
    Dib d(c.width, -2, c.bpp, c.bpp == 1 ? std::vector<uint32_t>{0, 0xFFFFFF} : std::vector<uint32_t>{});
    // 0xEE marks any byte that GetDIBits leaves unwritten.
    std::fill(d.bits.begin(), d.bits.end(), 0xEE);
    ASSERT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 0, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 2);
    for (int y = 0; y < 2; ++y) {
      std::vector<uint8_t> want(static_cast<size_t>(d.stride), 0);
      for (int x = 0; x < 3; ++x) {
        COLORREF k = colours[y][x];
        if (c.bpp == 1) {
          if (k == RGB(255, 255, 255) || k == RGB(10, 230, 30)) want[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        } else {
          // `x * bpp / 8` is the pixel's first byte; at 32 bits the fourth byte of each pixel is
          // expected to be 0.
          want[x * c.bpp / 8] = GetBValue(k);
          want[x * c.bpp / 8 + 1] = GetGValue(k);
          want[x * c.bpp / 8 + 2] = GetRValue(k);
        }
      }
      EXPECT_EQ(std::vector<uint8_t>(d.row(y), d.row(y) + d.stride), want) << c.bpp << " bits, " << c.width << " wide, row " << y;
    }
  }
}

TEST_F(Dibs, GetDIBitsWindowOfScanLines) {
  MemoryDC mem(1, 4);
  for (int y = 0; y < 4; ++y) SetPixel(mem.dc(), 0, y, RGB(0, 0, y + 1));  // top row y = 0
  Dib d(1, 4, 32);
  std::fill(d.bits.begin(), d.bits.end(), 0xEE);
  // Scan lines 1 and 2 counted from the bottom: rows 2 and 1 from the top.
  EXPECT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 1, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 2);
  uint32_t v0, v1, v2;
  std::memcpy(&v0, d.row(0), 4);
  std::memcpy(&v1, d.row(1), 4);
  std::memcpy(&v2, d.row(2), 4);
  EXPECT_EQ(v0, 3u);  // the buffer starts with scan line 1
  EXPECT_EQ(v1, 2u);
  EXPECT_EQ(v2, 0xEEEEEEEEu) << "beyond the lines asked for";
  EXPECT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 3, 10, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
  // A start scan line equal to the height yields no lines.
  EXPECT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 4, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
}

TEST_F(Dibs, GetDIBitsBadArgumentsAndHeaderQuery) {
  MemoryDC mem(5, 3);
  Dib d(5, 3, 24);
  EXPECT_EQ(GetDIBits(nullptr, mem.bitmap(), 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(mem.dc(), nullptr, 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 0, 3, d.bits.data(), nullptr, DIB_RGB_COLORS), 0);
  // 7 bits per pixel is not a supported depth.
  d.header().biBitCount = 7;
  EXPECT_EQ(GetDIBits(mem.dc(), mem.bitmap(), 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
  Dib q(1, 1, 24);
  // With a zero bit count and null bits, the call is a header query: it fills in the bitmap's
  // width, height and depth instead of pixels.
  q.header().biBitCount = 0;
  EXPECT_NE(GetDIBits(mem.dc(), mem.bitmap(), 0, 3, nullptr, q.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(q.header().biWidth, 5);
  EXPECT_EQ(q.header().biHeight, 3);
  EXPECT_EQ(q.header().biBitCount, 32);
}

TEST_F(Dibs, BadHeadersDrawNothingAndReturnZero) {
  Canvas c(2, 2);
  struct Case {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER&);
  };
  // Each case spoils one field: a biSize smaller than BITMAPINFOHEADER, a zero or negative width,
  // a zero height, an oversized width, a depth of 3, or a compression other than BI_RGB.
  const Case cases[] = {
      {"size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -2; }},
      {"height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"huge", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 30; }},
      {"depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
      {"compression", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
  };
  for (const Case& k : cases) {
    Dib d(2, 2, 24);
    std::fill(d.bits.begin(), d.bits.end(), 0);
    k.spoil(d.header());
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 0)
        << k.what;
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 0, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0) << k.what;
  }
  // None of the failing calls may have drawn, so all four pixels are still white.
  EXPECT_EQ(c.Count(kWhite), 4);
  Dib d(2, 2, 24);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, nullptr, d.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, d.bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
  // A start scan line of 5 lies past the DIB's two rows.
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 5, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0)
      << "a start scan line beyond the picture";
}

TEST_F(Dibs, SetDIBitsToDeviceWithAPartialBuffer) {
  // A 1x4 bottom-up DIB of which the buffer holds scan lines 2 and 3 only.
  Dib d(1, 4, 32);
  d.Set32(0, 0, 0x33);  // scan line 2
  d.Set32(0, 1, 0x44);  // scan line 3 (the top row)
  Canvas c(1, 4, 0);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 1, 4, 0, 0, 2, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 2);
  const uint32_t expected[] = {0x44, 0x33, 0, 0};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(c.at(0, y), expected[y]) << y;
}

// SRCAND onto white leaves the source colour itself, so both calls should produce identical pixels
// while taking different code paths.
TEST_F(Dibs, FastCopyAgreesWithTheGeneralPath) {
  // Seeded random stretches: SRCCOPY takes the fast path; SRCAND onto white the general one.
  std::mt19937 rng(1234);
  // Small sizes, then wider ones whose rows go by groups of pixels (enlarged, reduced,
  // mirrored); the canvas clips what passes its edge.
  for (int round = 0; round < 200; ++round) {
    const bool wide = round >= 40;
    // The first 40 rounds use small sizes; later rounds allow sources up to 40 wide and
    // destinations up to 70 wide.
    int sw = 1 + rng() % (wide ? 40 : 9), sh = 1 + rng() % 9, dw = 1 + rng() % (wide ? 70 : 23), dh = 1 + rng() % 23;
    int xd = 1;
    if (wide && rng() % 2) {
      dw = -dw;  // mirrored: drawn leftwards from xd
      // With dw negative, the picture still ends at column 1: for example, dw = -10 gives xd = 11.
      xd = 1 - dw;
    }
    int bpp = rng() % 2 ? 24 : 32;
    int sign = rng() % 2 ? 1 : -1;
    Dib d(sw, sh * sign, bpp);
    // Random bytes fill every row, padding included.
    for (auto& b : d.bits) b = static_cast<uint8_t>(rng());
    // xs and ys range from -1 to 1, so the source rectangle can start outside the DIB.
    int xs = static_cast<int>(rng() % 3) - 1, ys = static_cast<int>(rng() % 3) - 1;
    Canvas a(64, 24, kWhite), b(64, 24, kWhite);
    StretchDIBits(a.dc(), xd, 1, dw, dh, xs, ys, sw, sh, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(b.dc(), xd, 1, dw, dh, xs, ys, sw, sh, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCAND);
    // The picture plus white count gives a compact failure message before the per-pixel
    // comparison.
    ASSERT_EQ(a.Picture(0x00FF0000) + std::to_string(a.Count(kWhite)),
              b.Picture(0x00FF0000) + std::to_string(b.Count(kWhite)))
        << "round " << round;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << "round " << round << " at " << x << "," << y;
  }
}

TEST_F(Dibs, CreateBitmapFormats) {
  const BYTE mono[] = {0xA0, 0x00};  // 1 0 1 0
  HBITMAP m = CreateBitmap(4, 1, 1, 1, mono);
  const uint32_t rgb[] = {0x00112233, 0x00445566};
  // 32-bit pixels given as 0x00RRGGBB read back through GetPixel as RGB(0x11, 0x22, 0x33) and
  // RGB(0x44, 0x55, 0x66).
  HBITMAP c = CreateBitmap(2, 1, 1, 32, rgb);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, m);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 255, 255));
  SelectObject(mem, c);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0x44, 0x55, 0x66));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(m);
  DeleteObject(c);
  // A negative width, a bitmap of 2^40 pixels and a 100000 x 100000 compatible bitmap each yield
  // null.
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr), nullptr) << "too large";
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
}

// A bitmap made from 32-bit pixels keeps their alpha when any pixel has some (the last one
// here); made from the same colours at 24 bits, it has none: an icon of it is opaque.
TEST_F(Dibs, CreateDIBitmapFindsAlphaAnywhere) {
  for (int bpp : {32, 24}) {
    Dib d(2, 2, bpp);
    for (int stored = 0; stored < 2; ++stored)
      for (int x = 0; x < 2; ++x) {
        // Pixel values are 0x102030 plus stored * 2 + x, and at 32 bits only stored row 1, x = 1
        // gets alpha 0x80.
        uint32_t rgb = 0x102030u + static_cast<uint32_t>(stored * 2 + x);
        if (bpp == 24) d.Set24(x, stored, rgb);
        else d.Set32(x, stored, stored == 1 && x == 1 ? 0x80000000u | rgb : rgb);
      }
    HBITMAP colour = CreateDIBitmap(nullptr, &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(colour, nullptr);
    const uint16_t zeros[2] = {0, 0};
    // An all-zero mask of two 16-bit rows.
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, zeros);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    display::Image image;
    ASSERT_TRUE(gdi::IconImage(icon, &image));
    // Stored row 1 of a bottom-up DIB is the top row.
    EXPECT_EQ(image.argb[1], bpp == 32 ? 0x80102033u : 0xFF102033u) << bpp;
    // argb[2] is the second row at x = 0, which is stored row 0, value 0x102030. Its zero alpha
    // survives at 32 bits because another pixel has alpha.
    EXPECT_EQ(image.argb[2], bpp == 32 ? 0x00102030u : 0xFF102030u) << bpp;
    DestroyIcon(icon);
    DeleteObject(mask);
    DeleteObject(colour);
  }
}

TEST_F(Dibs, CreateDIBitmapKeepsTheTopRowOnTopInBothOrientations) {
  for (int sign : {1, -1}) {
    Dib d(1, 2 * sign, 24);
    // The top row is the last stored row of a bottom-up DIB and the first of a top-down one.
    d.Set24(0, sign > 0 ? 1 : 0, 0x0000AA);
    d.Set24(0, sign > 0 ? 0 : 1, 0x0000BB);
    HBITMAP bmp = CreateDIBitmap(nullptr, &d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(bmp, nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0xAA)) << sign;
    EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 0xBB)) << sign;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
  }
  Dib d(1, 1, 24);
  // A null header, or CBM_INIT with null bits, gives no bitmap.
  EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBitmap(nullptr, &d.header(), CBM_INIT, nullptr, d.bmi(), DIB_RGB_COLORS), nullptr)
      << "CBM_INIT without bits";
}

}  // namespace
