// Drawing an image onto a device context: one to one through SetDIBitsToDevice, otherwise
// stretched through StretchDIBits with the raster operation, always in COLORONCOLOR mode.
// Checked through the pixels that arrive in a memory DC.
#include <gtest/gtest.h>

#include "DibRGB24.h"

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3);

// A 32-bit memory DC of `width` x `height` pixels filled with kBackground, and a framework DC
// object over it.
class DrawTarget {
 public:
  DrawTarget(int width, int height) {
    HDC screen = GetDC(nullptr);
    m_hdc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    m_old = SelectObject(m_hdc, m_bitmap);
    HBRUSH brush = CreateSolidBrush(kBackground);
    RECT all = {0, 0, width, height};
    FillRect(m_hdc, &all, brush);
    DeleteObject(brush);
    m_dc.m_hDC = m_hdc;
    m_dc.m_hAttribDC = m_hdc;
  }
  ~DrawTarget() {
    m_dc.m_hDC = nullptr;
    m_dc.m_hAttribDC = nullptr;
    SelectObject(m_hdc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_hdc);
  }
  CDC* dc() { return &m_dc; }
  HDC hdc() const { return m_hdc; }
  COLORREF At(int x, int y) const { return ::GetPixel(m_hdc, x, y); }

 private:
  HDC m_hdc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  CDC m_dc;
};

// A 3 x 2 picture with a different colour in every pixel: (x, y) is RGB(10 + x, 20 + y, 30).
void MakePicture(CDibRGB24& dib) {
  ASSERT_TRUE(dib.Create(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      BYTE* p = dib.GetRowAddress(y) + 3 * x;
      p[0] = 30;
      p[1] = static_cast<BYTE>(20 + y);
      p[2] = static_cast<BYTE>(10 + x);
    }
}

COLORREF PictureAt(int x, int y) { return RGB(10 + x, 20 + y, 30); }

using DrawCall = int (*)(CDibRGB24&, CDC*, int x, int y, int cx, int cy, DWORD rop);

const struct {
  const char* name;
  DrawCall call;
} kWholeImageCalls[] = {
    {"Draw", [](CDibRGB24& d, CDC* dc, int x, int y, int cx, int cy, DWORD rop) {
       return d.Draw(dc, x, y, cx, cy, DIB_RGB_COLORS, rop);
     }},
    {"Paint", [](CDibRGB24& d, CDC* dc, int x, int y, int cx, int cy, DWORD rop) {
       return d.Paint(dc, x, y, cx, cy, DIB_RGB_COLORS, rop);
     }},
    {"DrawRegion", [](CDibRGB24& d, CDC* dc, int x, int y, int cx, int cy, DWORD rop) {
       return d.DrawRegion(dc, x, y, cx, cy, 0, 0, d.GetWidth(), d.GetHeight(), DIB_RGB_COLORS, rop);
     }},
    {"PaintRegion", [](CDibRGB24& d, CDC* dc, int x, int y, int cx, int cy, DWORD rop) {
       return d.PaintRegion(dc, x, y, cx, cy, 0, 0, d.GetWidth(), d.GetHeight(), DIB_RGB_COLORS, rop);
     }},
};

TEST(DibDraw, OneToOneIgnoresTheRasterOperation) {
  CDibRGB24 dib;
  MakePicture(dib);
  for (const auto& c : kWholeImageCalls) {
    DrawTarget target(8, 6);
    SetStretchBltMode(target.hdc(), BLACKONWHITE);
    // One to one goes through SetDIBitsToDevice, which takes no raster operation.
    EXPECT_EQ(c.call(dib, target.dc(), 2, 1, 3, 2, BLACKNESS), 2) << c.name;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
        EXPECT_EQ(target.At(x, y), inside ? PictureAt(x - 2, y - 1) : kBackground) << c.name << " at " << x << ", " << y;
      }
    EXPECT_EQ(GetStretchBltMode(target.hdc()), COLORONCOLOR) << c.name;
  }
}

TEST(DibDraw, OtherSizesStretchWithTheRasterOperation) {
  CDibRGB24 dib;
  MakePicture(dib);
  for (const auto& c : kWholeImageCalls) {
    DrawTarget target(8, 6);
    SetStretchBltMode(target.hdc(), BLACKONWHITE);
    EXPECT_EQ(c.call(dib, target.dc(), 1, 1, 6, 4, SRCCOPY), 2) << c.name;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(target.At(1 + x, 1 + y), PictureAt(x / 2, y / 2)) << c.name;
    EXPECT_EQ(target.At(0, 0), kBackground);
    EXPECT_EQ(target.At(7, 5), kBackground);
    EXPECT_EQ(GetStretchBltMode(target.hdc()), COLORONCOLOR) << c.name;

    // The raster operation reaches StretchDIBits: inverted source, then blackness.
    EXPECT_NE(c.call(dib, target.dc(), 1, 1, 6, 4, NOTSRCCOPY), 0);
    EXPECT_EQ(target.At(1, 1), PictureAt(0, 0) ^ 0x00FFFFFF) << c.name;
    EXPECT_NE(c.call(dib, target.dc(), 1, 1, 3, 3, BLACKNESS), 0);
    EXPECT_EQ(target.At(2, 2), RGB(0, 0, 0)) << c.name;
    EXPECT_EQ(target.At(6, 4), PictureAt(2, 1) ^ 0x00FFFFFF) << c.name;
  }
}

TEST(DibDraw, SourceRowsCountFromTheBottom) {
  // The source y goes to the DIB functions unchanged: for a bottom-up image 0 is the bottom edge.
  CDibRGB24 dib;
  MakePicture(dib);
  DrawTarget target(4, 4);
  EXPECT_NE(dib.DrawRegion(target.dc(), 0, 0, 1, 1, 2, 0, 1, 1, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(target.At(0, 0), PictureAt(2, 1));  // bottom row
  EXPECT_NE(dib.DrawRegion(target.dc(), 1, 0, 1, 1, 2, 1, 1, 1, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(target.At(1, 0), PictureAt(2, 0));  // top row
  EXPECT_NE(dib.PaintRegion(target.dc(), 0, 1, 2, 2, 1, 1, 1, 1, DIB_RGB_COLORS, SRCCOPY), 0);  // stretched
  EXPECT_EQ(target.At(1, 2), PictureAt(1, 0));
}

TEST(DibDraw, StretchModeGoesToBothHandles) {
  CDibRGB24 dib;
  MakePicture(dib);
  DrawTarget target(4, 4), attribute(1, 1);
  CDC* dc = target.dc();
  dc->m_hAttribDC = attribute.hdc();
  SetStretchBltMode(target.hdc(), BLACKONWHITE);
  SetStretchBltMode(attribute.hdc(), BLACKONWHITE);
  EXPECT_EQ(dib.Draw(dc, 0, 0, 3, 2, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetStretchBltMode(target.hdc()), COLORONCOLOR);
  EXPECT_EQ(GetStretchBltMode(attribute.hdc()), COLORONCOLOR);
  EXPECT_EQ(target.At(0, 0), PictureAt(0, 0));  // drawn on the output handle
  dc->m_hAttribDC = target.hdc();
}

TEST(DibDraw, FailuresReturnZero) {
  CDibRGB24 empty, dib;
  MakePicture(dib);
  DrawTarget target(4, 4);
  SetStretchBltMode(target.hdc(), BLACKONWHITE);
  EXPECT_EQ(empty.Draw(target.dc(), 0, 0, 4, 4, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(GetStretchBltMode(target.hdc()), BLACKONWHITE) << "no image: the DC is not touched";
  EXPECT_EQ(target.At(0, 0), kBackground);
  CDC unbound;
  EXPECT_EQ(dib.Draw(&unbound, 0, 0, 3, 2, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.Draw(&unbound, 0, 0, 6, 4, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.Draw(nullptr, 0, 0, 6, 4, DIB_RGB_COLORS, SRCCOPY), 0);
}

}  // namespace
