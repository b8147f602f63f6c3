// System colours and their brushes, rectangle arithmetic and MulDiv.
#include <climits>

#include "GdiFixture.h"

namespace {

// Builds the expected rectangle from left, top, right and bottom and compares it with EqualRect,
// so each check is one boolean instead of four field comparisons.
bool Is(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
  RECT e{l, t, rr, b};
  return EqualRect(&r, &e) != FALSE;
}

TEST(SysColors, TheClassicScheme) {
  const struct {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, 0xC0C0C0},     {COLOR_BTNSHADOW, 0x808080}, {COLOR_BTNHIGHLIGHT, 0xFFFFFF},
      {COLOR_3DDKSHADOW, 0x000000},  {COLOR_3DLIGHT, 0xC0C0C0},   {COLOR_WINDOW, 0xFFFFFF},
      {COLOR_WINDOWTEXT, 0x000000},  {COLOR_BTNTEXT, 0x000000},   {COLOR_INFOBK, 0xE1FFFF},
      {COLOR_INFOTEXT, 0x000000},    {COLOR_GRAYTEXT, 0x808080},  {COLOR_HIGHLIGHT, 0x800000},
      {COLOR_HIGHLIGHTTEXT, 0xFFFFFF}, {COLOR_ACTIVECAPTION, 0x800000},
  };
  for (const auto& k : cases) EXPECT_EQ(GetSysColor(k.index), k.color) << k.index;
  // Indexes outside the colour table, whether negative or too large, give 0 rather than an error.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(1000), 0u);
}

TEST(SysColors, BrushesAreSharedAndFollowSetSysColors) {
  int before = platform_test::LiveGdiObjects(0);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_EQ(platform_test::LiveGdiObjects(0), before) << "system brushes are not counted";
  // DeleteObject reports success on the shared brush, yet the handle is still a live brush
  // afterwards, as the next check shows.
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), (DWORD)OBJ_BRUSH) << "and never deleted";
  EXPECT_EQ(GetSysColorBrush(99), nullptr);

  const INT index[] = {COLOR_BTNFACE};
  // The original colour is read before the change so that it can be put back at the end; other
  // tests expect the classic scheme.
  const COLORREF changed[] = {RGB(1, 2, 3)}, original[] = {GetSysColor(COLOR_BTNFACE)};
  ASSERT_TRUE(SetSysColors(1, index, changed));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  LOGBRUSH lb{};
  GetObjectA(face, sizeof lb, &lb);
  // The handle fetched before SetSysColors now reports the new colour: the brush changes in place
  // and is not replaced.
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  gdi_test::Canvas c(1, 1);
  RECT r{0, 0, 1, 1};
  FillRect(c.dc(), &r, face);
  // A COLORREF keeps red in the low byte, so RGB(1, 2, 3) is 0x030201, while canvas pixels keep
  // red in the high byte, hence 0x010203.
  EXPECT_EQ(c.at(0, 0), 0x010203u);
  SetSysColors(1, index, original);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
}

TEST(Rects, Arithmetic) {
  RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(Is(out, 5, 5, 10, 10));
  RECT far{20, 20, 30, 30};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  // A failed intersection leaves the output empty rather than holding the previous result.
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &far));
  EXPECT_EQ(out.right, 30);
  RECT empty{3, 3, 3, 9};
  EXPECT_TRUE(UnionRect(&out, &empty, &a));
  EXPECT_TRUE(EqualRect(&out, &a)) << "an empty rectangle adds nothing";
  RECT top{0, 0, 10, 4};
  // Subtraction trims only when the cut spans a whole side: the top strip 0..4 covers the full
  // width, which leaves {0, 4, 10, 10}.
  EXPECT_TRUE(SubtractRect(&out, &a, &top));
  EXPECT_TRUE(Is(out, 0, 4, 10, 10));
  EXPECT_TRUE(SubtractRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, &a)) << "a corner cut leaves the whole rectangle";
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right and bottom are outside";
  RECT r{1, 2, 3, 4};
  // Inflating {1, 2, 3, 4} by 1 and 2 moves each edge outward to {0, 0, 4, 6}; offsetting by (-1,
  // 1) then gives {-1, 1, 3, 7}.
  InflateRect(&r, 1, 2);
  EXPECT_TRUE(Is(r, 0, 0, 4, 6));
  OffsetRect(&r, -1, 1);
  EXPECT_TRUE(Is(r, -1, 1, 3, 7));
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(MulDiv, RoundsAndRefuses) {
  // Results round half away from zero: 5*1/2 = 2.5 gives 3, -5*1/2 gives -3, and 8*96/72 = 10.67
  // gives 11. The product is kept wide, so INT_MAX*2/2 stays INT_MAX, while a result beyond int
  // (INT_MAX*4/2) or a zero divisor gives -1.
  const struct {
    int n, num, den, result;
  } cases[] = {
      {8, 96, 72, 11},  {10, 96, 72, 13},   {9, 96, 72, 12},  {5, 1, 2, 3},   {-5, 1, 2, -3},
      {5, -1, 2, -3},   {-5, -1, -2, -3},   {7, 1, 0, -1},    {INT_MAX, 2, 2, INT_MAX},
      {INT_MAX, 4, 2, -1},  {0, 5, 3, 0},   {3, 1, 2, 2},
  };
  for (const auto& k : cases) EXPECT_EQ(MulDiv(k.n, k.num, k.den), k.result) << k.n << "*" << k.num << "/" << k.den;
}

}  // namespace
