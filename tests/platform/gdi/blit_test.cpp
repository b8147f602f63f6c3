// BitBlt and StretchBlt: raster operations, memory and surface DCs, the monochrome <->
// colour conversions and the nearest-neighbour mapping.
#include "GdiFixture.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kBlack;
using gdi_test::kWhite;
using gdi_test::MemoryDC;

// The LeakCheck base compares the live GDI object and icon counts before and after each test, so
// every brush, DC and bitmap made here must be freed.
class Blit : public gdi_test::LeakCheck {};

struct RopCase {
  DWORD rop;
  uint32_t expected;  // of source 0x00F0CC00 onto destination 0x00AA33FF with a 0x000F0F0F brush
};

TEST_F(Blit, RasterOperations) {
  // Each expected value is the bitwise result of these three pixels. For example, PATINVERT gives
  // 0x000F0F0F ^ 0x00AA33FF = 0x00A53CF0.
  const uint32_t s = 0x00F0CC00, d = 0x00AA33FF, p = 0x000F0F0F;
  // The inverting cases are masked to 24 bits because `~` also sets the top byte.
  const RopCase cases[] = {
      {SRCCOPY, s},      {SRCAND, s & d},       {SRCPAINT, s | d},
      {SRCINVERT, s ^ d}, {NOTSRCCOPY, ~s & 0xFFFFFF}, {PATCOPY, p},
      {BLACKNESS, 0},    {WHITENESS, 0xFFFFFF}, {DSTINVERT, ~d & 0xFFFFFF},
      {PATINVERT, p ^ d},
  };
  // A grey brush has equal channels, so its colour reads as 0x000F0F0F whichever byte order the
  // surface uses.
  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0x0F, 0x0F));
  for (const RopCase& k : cases) {
    // Fresh canvases for each case keep one operation's result from feeding the next.
    Canvas src(2, 2, s), dst(2, 2, d);
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, k.rop)) << std::hex << k.rop;
    EXPECT_EQ(dst.at(0, 0), k.expected) << std::hex << k.rop;
    // Only the 1 x 1 rectangle at the origin may change.
    EXPECT_EQ(dst.at(1, 0), d) << "outside the blit";
    SelectObject(dst.dc(), old);
  }
  DeleteObject(brush);
}

TEST_F(Blit, BetweenSurfaceAndMemoryDcsWithOffsets) {
  Canvas screen(6, 4);
  screen.set(3, 2, 0x00123456);
  screen.set(4, 2, 0x00654321);
  MemoryDC mem(2, 1);
  // A snapshot of the surface's pixels, then back elsewhere: the icon button's background.
  ASSERT_TRUE(BitBlt(mem.dc(), 0, 0, 2, 1, screen.dc(), 3, 2, SRCCOPY));
  // GetPixel returns a COLORREF, so the surface value 0x00123456 comes back as RGB(0x12, 0x34,
  // 0x56).
  EXPECT_EQ(GetPixel(mem.dc(), 0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(mem.dc(), 1, 0), RGB(0x65, 0x43, 0x21));
  ASSERT_TRUE(BitBlt(screen.dc(), 0, 0, 2, 1, mem.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(screen.at(0, 0), 0x00123456u);
  EXPECT_EQ(screen.at(1, 0), 0x00654321u);
  EXPECT_EQ(screen.at(2, 0), kWhite);
}

TEST_F(Blit, SourceOutsideItsBitmapLeavesTheDestination) {
  MemoryDC mem(2, 2);
  RECT all{0, 0, 2, 2};
  FillRect(mem.dc(), &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  Canvas dst(4, 1);
  // Destination column 0 maps to source column -1 and column 3 to source column 2, both outside
  // the 2 x 2 bitmap, so only columns 1 and 2 turn black.
  BitBlt(dst.dc(), 0, 0, 4, 1, mem.dc(), -1, 0, SRCCOPY);
  EXPECT_EQ(dst.Picture(kBlack), ".##.\n");
}

TEST_F(Blit, OverlappingCopyWithinOneSurface) {
  Canvas c(5, 1);
  for (int x = 0; x < 5; ++x) c.set(x, 0, static_cast<uint32_t>(x));
  // The copy shifts one pixel right within the same row. Each pixel must come out as its left
  // neighbour's old value, as if the source were read before any write; copying left to right in
  // place would spread value 0 along the row.
  BitBlt(c.dc(), 1, 0, 4, 1, c.dc(), 0, 0, SRCCOPY);
  for (int x = 1; x < 5; ++x) EXPECT_EQ(c.at(x, 0), static_cast<uint32_t>(x - 1));
}

TEST_F(Blit, MonochromeToColourUsesTextAndBackgroundColours) {
  // Bits: 1 0 / 0 1 (1 is white).
  const BYTE bits[] = {0x80, 0, 0x40, 0};
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, mono);
  Canvas dst(2, 2);
  SetTextColor(dst.dc(), RGB(255, 0, 0));  // black bits
  SetBkColor(dst.dc(), RGB(0, 0, 255));    // white bits
  BitBlt(dst.dc(), 0, 0, 2, 2, mem, 0, 0, SRCCOPY);
  // Set bits (white) take the destination's background colour, blue; clear bits take the text
  // colour, red.
  EXPECT_EQ(dst.at(0, 0), gdi_test::kBlue);
  EXPECT_EQ(dst.at(1, 0), gdi_test::kRed);
  EXPECT_EQ(dst.at(0, 1), gdi_test::kRed);
  EXPECT_EQ(dst.at(1, 1), gdi_test::kBlue);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(mono);
}

TEST_F(Blit, ColourToMonochromeTurnsTheSourceBackgroundWhite) {
  Canvas src(3, 1);
  src.set(0, 0, 0x00FF00FF);
  src.set(1, 0, 0x00102030);
  src.set(2, 0, 0x00FFFFFF);
  // The background colour is set on the source DC. Source pixels equal to it become white in the
  // mono bitmap and all others become black, pure white included.
  SetBkColor(src.dc(), RGB(0x10, 0x20, 0x30));
  MemoryDC mono(3, 1, true);
  BitBlt(mono.dc(), 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono.dc(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono.dc(), 1, 0), RGB(255, 255, 255)) << "the source's background colour";
  EXPECT_EQ(GetPixel(mono.dc(), 2, 0), RGB(0, 0, 0)) << "white is not the background colour here";
}

TEST_F(Blit, FillsOnAMonochromeBitmapTakeTheNearestOfBlackAndWhite) {
  MemoryDC mono(2, 1, true);
  // 200 is nearer 255 and 60 nearer 0, so the fills become white and black.
  HBRUSH light = CreateSolidBrush(RGB(200, 200, 200)), dark = CreateSolidBrush(RGB(60, 60, 60));
  RECT a{0, 0, 1, 1}, b{1, 0, 2, 1};
  FillRect(mono.dc(), &a, light);
  FillRect(mono.dc(), &b, dark);
  EXPECT_EQ(GetPixel(mono.dc(), 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mono.dc(), 1, 0), RGB(0, 0, 0));
  DeleteObject(light);
  DeleteObject(dark);
}

// Source columns picked for each destination column when stretching n -> m.
std::vector<int> Columns(int n, int m, bool mirror = false) {
  // Source pixels hold x + 1 on a zero-filled destination, so a result of -1 marks a destination
  // column left untouched.
  Canvas src(n, 1);
  for (int x = 0; x < n; ++x) src.set(x, 0, static_cast<uint32_t>(x + 1));
  Canvas dst(m, 1, 0);
  // A mirrored stretch starts at x = m with width -m, so the destination runs leftwards across the
  // same columns.
  if (mirror) StretchBlt(dst.dc(), m, 0, -m, 1, src.dc(), 0, 0, n, 1, SRCCOPY);
  else StretchBlt(dst.dc(), 0, 0, m, 1, src.dc(), 0, 0, n, 1, SRCCOPY);
  std::vector<int> out;
  for (int x = 0; x < m; ++x) out.push_back(static_cast<int>(dst.at(x, 0)) - 1);
  return out;
}

TEST_F(Blit, StretchBltMapsNearestColumns) {
  struct Case {
    int from, to;
    std::vector<int> columns;
    bool mirror;
  };
  // Every unmirrored case fits source column floor(x * from / to), and each mirrored case is that
  // sequence reversed. For 2 -> 5 this gives 0, 0, 0, 1, 1.
  const Case cases[] = {
      {2, 5, {0, 0, 0, 1, 1}, false},  // 3 + 2
      {3, 3, {0, 1, 2}, false},
      {4, 2, {0, 2}, false},
      {5, 2, {0, 2}, false},
      {1, 3, {0, 0, 0}, false},
      {3, 3, {2, 1, 0}, true},
      {2, 5, {1, 1, 0, 0, 0}, true},
  };
  for (const Case& k : cases) EXPECT_EQ(Columns(k.from, k.to, k.mirror), k.columns) << k.from << " -> " << k.to;
}

TEST_F(Blit, StretchBltRowsAndClip) {
  Canvas src(1, 2);
  src.set(0, 0, 1);
  src.set(0, 1, 2);
  // The clip covers rows 1 to 3, since the bottom edge is exclusive.
  RECT clip{0, 1, 1, 4};
  Canvas dst(1, 5, 0, &clip, 1);
  StretchBlt(dst.dc(), 0, 0, 1, 5, src.dc(), 0, 0, 1, 2, SRCCOPY);
  const uint32_t expected[] = {0, 1, 1, 2, 0};  // rows 0, 0, 0, 1, 1 with rows 0 and 4 clipped
  for (int y = 0; y < 5; ++y) EXPECT_EQ(dst.at(0, y), expected[y]) << y;
}

TEST_F(Blit, BadArguments) {
  Canvas c(2, 2);
  EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)) << "a source is needed";
  // BLACKNESS reads no source, so a null source DC is accepted.
  EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS)) << "but not for BLACKNESS";
  EXPECT_EQ(c.at(0, 0), kBlack);
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, c.dc(), 0, 0, SRCCOPY));
  // A zero-sized blit succeeds and draws nothing.
  EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 0, 0, c.dc(), 0, 0, SRCCOPY));
  // A destination width of 1 << 30 is rejected instead of drawn.
  EXPECT_FALSE(StretchBlt(c.dc(), 0, 0, 1 << 30, 1, c.dc(), 0, 0, 1, 1, SRCCOPY));
}

}  // namespace
