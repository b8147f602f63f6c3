// Fills, frames, clipping by several rectangles, lines without their end point, pixels,
// the focus rectangle, PatBlt and ETO_OPAQUE, checked pixel by pixel.
#include <climits>

#include "GdiFixture.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kBlack;
using gdi_test::kRed;
using gdi_test::kWhite;

// red_ is made after LeakCheck::SetUp and deleted before LeakCheck::TearDown, so its whole life
// falls inside the base class's SetUp/TearDown pair.
class Raster : public gdi_test::LeakCheck {
 protected:
  HBRUSH red_ = nullptr;
  void SetUp() override {
    LeakCheck::SetUp();
    red_ = CreateSolidBrush(RGB(255, 0, 0));
  }
  void TearDown() override {
    DeleteObject(red_);
    LeakCheck::TearDown();
  }
};

TEST_F(Raster, FillRectCoversTheHalfOpenRectangle) {
  Canvas c(6, 5);
  // The rectangle is half-open: {1,1,4,3} covers columns 1 to 3 and rows 1 to 2.
  RECT r{1, 1, 4, 3};
  EXPECT_NE(FillRect(c.dc(), &r, red_), 0);
  EXPECT_EQ(c.Picture(kRed),
            "......\n"
            ".###..\n"
            ".###..\n"
            "......\n"
            "......\n");
}

TEST_F(Raster, FillRectClipsToTheSurfaceAndIgnoresEmptyRects) {
  Canvas c(4, 4);
  // In turn these are: clipped to the top-left 2x2, clipped down to the single pixel (3,3), zero
  // width, and right before left. The last two draw nothing.
  const RECT cases[] = {{-5, -5, 2, 2}, {3, 3, 100, 100}, {2, 2, 2, 4}, {3, 1, 1, 2}};
  for (const RECT& r : cases) FillRect(c.dc(), &r, red_);
  EXPECT_EQ(c.Picture(kRed),
            "##..\n"
            "##..\n"
            "....\n"
            "...#\n");
}

TEST_F(Raster, SystemColourIndexPlusOneIsABrush) {
  Canvas c(2, 1);
  RECT r{0, 0, 2, 1};
  // A brush value of COLOR_BTNSHADOW + 1 stands for that system colour, which is grey 0x808080
  // here.
  FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
  EXPECT_EQ(c.at(1, 0), 0x808080u);
}

TEST_F(Raster, ClippingBySeveralRectangles) {
  const RECT clips[] = {{0, 0, 2, 2}, {3, 1, 6, 3}, {1, 4, 3, 5}};
  // The canvas takes three clip rectangles. A full fill reaches only their union, and the clip box
  // is their bounding box, the whole 6x5.
  Canvas c(6, 5, kWhite, clips, 3);
  RECT all{0, 0, 6, 5};
  FillRect(c.dc(), &all, red_);
  EXPECT_EQ(c.Picture(kRed),
            "##....\n"
            "##.###\n"
            "...###\n"
            "......\n"
            ".##...\n");
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 5);
}

TEST_F(Raster, OverlappingClipRectanglesDrawOnce) {
  const RECT clips[] = {{0, 0, 3, 3}, {1, 1, 4, 4}};
  Canvas c(4, 4, kBlack, clips, 2);
  RECT all{0, 0, 4, 4};
  // The clip rectangles overlap at columns 1 to 2, rows 1 to 2. The pixels (3,0) and (0,3) lie in
  // neither, so they stay black.
  InvertRect(c.dc(), &all);  // a pixel inverted twice would come back black
  EXPECT_EQ(c.Picture(kWhite),
            "###.\n"
            "####\n"
            "####\n"
            ".###\n");
}

TEST_F(Raster, IntersectAndExcludeClipRect) {
  Canvas c(6, 4);
  // Intersecting leaves one rectangle, columns 1 to 4. Cutting the hole at columns 2 to 3, rows 1
  // to 2 makes the region complex, while the clip box stays columns 1 to 5.
  EXPECT_EQ(IntersectClipRect(c.dc(), 1, 0, 5, 4), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(c.dc(), 2, 1, 4, 3), COMPLEXREGION);
  RECT all{0, 0, 6, 4};
  FillRect(c.dc(), &all, red_);
  EXPECT_EQ(c.Picture(kRed),
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n");
  RECT box{};
  GetClipBox(c.dc(), &box);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 5);
  // A rectangle outside the current clip intersects to an empty region.
  EXPECT_EQ(IntersectClipRect(c.dc(), 10, 10, 12, 12), NULLREGION);
}

TEST_F(Raster, ViewportOriginMovesDrawingAndClipRectsAreInLogicalUnits) {
  Canvas c(6, 3);
  SetViewportOrgEx(c.dc(), 2, 1, nullptr);
  IntersectClipRect(c.dc(), 0, 0, 2, 1);  // device (2, 1) - (4, 2)
  RECT r{-1, -1, 5, 5};
  FillRect(c.dc(), &r, red_);
  EXPECT_EQ(c.Picture(kRed),
            "......\n"
            "..##..\n"
            "......\n");
  // GetPixel takes logical coordinates. Logical (0,0) is device (2,1), which is red. Logical (2,0)
  // is device (4,1), which is outside the clip.
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc(), 2, 0), CLR_INVALID) << "outside the clip";
}

TEST_F(Raster, SurfaceOriginAndRetarget) {
  Canvas c(5, 3);
  RECT clip{1, 1, 5, 3};
  // The DC is retargeted with an origin of (1,1) and one clip rectangle. Logical {0,0,2,1} then
  // lands on device columns 1 to 2 of row 1.
  ASSERT_TRUE(gdi::RetargetSurfaceDC(c.dc(), c.surface(), 1, 1, &clip, 1));
  RECT r{0, 0, 2, 1};
  FillRect(c.dc(), &r, red_);
  EXPECT_EQ(c.Picture(kRed),
            ".....\n"
            ".##..\n"
            ".....\n");
  POINT origin{};
  display::Surface* s = nullptr;
  ASSERT_TRUE(gdi::SurfaceOf(c.dc(), &s, &origin));
  EXPECT_EQ(origin.x, 1);
  EXPECT_EQ(origin.y, 1);
}

TEST_F(Raster, AClipSetThroughTheDcMovesWithTheOrigin) {
  Canvas c(6, 2);
  IntersectClipRect(c.dc(), 0, 0, 2, 1);
  // The clip set earlier covered device (0,0) to (2,1). After the origin moves to (3,1), it covers
  // (3,1) to (5,2), as the picture shows.
  ASSERT_TRUE(gdi::RetargetSurfaceDC(c.dc(), c.surface(), 3, 1, nullptr, -1));  // the window moved
  RECT r{0, 0, 6, 2};
  FillRect(c.dc(), &r, red_);
  EXPECT_EQ(c.Picture(kRed),
            "......\n"
            "...##.\n");
}

TEST_F(Raster, FrameRectDrawsTheOneUnitBorder) {
  struct Case {
    RECT r;
    const char* picture;
  };
  // The cases are: a full border, a one-column rectangle, a one-row rectangle, and a reversed
  // rectangle that draws nothing.
  const Case cases[] = {
      {{0, 0, 5, 4}, "#####\n#...#\n#...#\n#####\n"},
      {{1, 1, 2, 3}, ".....\n.#...\n.#...\n.....\n"},
      {{1, 1, 4, 2}, ".....\n.###.\n.....\n.....\n"},
      {{3, 3, 1, 1}, ".....\n.....\n.....\n.....\n"},
  };
  for (const Case& k : cases) {
    Canvas c(5, 4);
    FrameRect(c.dc(), &k.r, red_);
    EXPECT_EQ(c.Picture(kRed), k.picture);
  }
}

struct LineCase {
  POINT from, to;
  const char* picture;
};

// Reuses the Raster fixture, with one LineCase per instance.
class Lines : public Raster, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, TheEndPointIsNotDrawn) {
  const LineCase& k = GetParam();
  Canvas c(5, 5);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), k.from.x, k.from.y, nullptr);
  EXPECT_TRUE(LineTo(c.dc(), k.to.x, k.to.y));
  POINT cur{};
  // MoveToEx reports the previous position, which shows that LineTo left the current position on
  // the end point.
  MoveToEx(c.dc(), 0, 0, &cur);
  EXPECT_EQ(cur.x, k.to.x);
  EXPECT_EQ(cur.y, k.to.y);
  EXPECT_EQ(c.Picture(kBlack), k.picture);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
}

// Left to right, (0,1) to (4,1) fills x 0 to 3; reversed, it fills x 4 down to 1. The shallow line
// (0,0) to (4,2) takes (0,0), (1,0), (2,1) and (3,1). A zero-length line draws nothing.
INSTANTIATE_TEST_SUITE_P(
    EachDirection, Lines,
    ::testing::Values(LineCase{{0, 1}, {4, 1}, ".....\n####.\n.....\n.....\n.....\n"},
                      LineCase{{4, 1}, {0, 1}, ".....\n.####\n.....\n.....\n.....\n"},
                      LineCase{{2, 0}, {2, 4}, "..#..\n..#..\n..#..\n..#..\n.....\n"},
                      LineCase{{2, 4}, {2, 0}, ".....\n..#..\n..#..\n..#..\n..#..\n"},
                      LineCase{{0, 0}, {4, 4}, "#....\n.#...\n..#..\n...#.\n.....\n"},
                      LineCase{{4, 0}, {0, 4}, "....#\n...#.\n..#..\n.#...\n.....\n"},
                      LineCase{{0, 0}, {4, 2}, "##...\n..##.\n.....\n.....\n.....\n"},
                      LineCase{{1, 1}, {1, 1}, ".....\n.....\n.....\n.....\n.....\n"}));

TEST_F(Raster, TheRaisedEdgeOfFourPens) {
  // The four-pen edge of a non-flat owner-drawn button: each pen goes to a middle point
  // and then to an end point that is not drawn.
  Canvas c(6, 5, 0x00123456);
  // Traced: the highlight runs up from (0,4) to (0,1), then across row 0 through (5,0). The dark
  // shadow then takes (0,4) to (4,4) and column 5 from row 4 to row 0, so (0,4) and (5,0) end up
  // black.
  const struct {
    int color;
    POINT start, mid, end;
  } pens[] = {{COLOR_BTNHIGHLIGHT, {0, 4}, {0, 0}, {6, 0}},
              {COLOR_3DLIGHT, {1, 3}, {1, 1}, {6, 1}},
              {COLOR_3DDKSHADOW, {0, 4}, {5, 4}, {5, -1}},
              {COLOR_BTNSHADOW, {1, 3}, {4, 3}, {4, 0}}};
  for (const auto& p : pens) {
    HPEN pen = CreatePen(PS_SOLID, 0, GetSysColor(p.color));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    MoveToEx(c.dc(), p.start.x, p.start.y, nullptr);
    LineTo(c.dc(), p.mid.x, p.mid.y);
    LineTo(c.dc(), p.end.x, p.end.y);
    SelectObject(c.dc(), old);
    DeleteObject(pen);
  }
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(4, 0), kWhite);
  EXPECT_EQ(c.at(0, 3), kWhite);
  EXPECT_EQ(c.at(0, 4), kBlack);
  EXPECT_EQ(c.at(5, 0), kBlack);
  EXPECT_EQ(c.at(5, 4), kBlack);
  EXPECT_EQ(c.at(2, 1), 0xC0C0C0u);
  // The light line fills row 1 from x 1 to 5. The shadow's upward leg, from (4,3) to (4,1), then
  // covers (4,1) in grey.
  EXPECT_EQ(c.at(4, 1), 0x808080u);
  EXPECT_EQ(c.at(2, 3), 0x808080u);
  EXPECT_EQ(c.at(2, 2), 0x123456u) << "the inside is untouched";
}

TEST_F(Raster, NullPenDrawsNothing) {
  Canvas c(3, 3);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 3, 0);
  // With the null pen selected, no pixel of the white 3x3 canvas changes.
  EXPECT_EQ(c.Count(kWhite), 9);
}

TEST_F(Raster, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas c(5, 4);
  HGDIOBJ old = SelectObject(c.dc(), red_);
  // The outline uses the default black pen and the inside uses the selected red brush.
  Rectangle(c.dc(), 0, 0, 5, 4);
  EXPECT_EQ(c.Picture(kBlack), "#####\n#...#\n#...#\n#####\n");
  EXPECT_EQ(c.Picture(kRed), ".....\n.###.\n.###.\n.....\n");
  SelectObject(c.dc(), old);
}

TEST_F(Raster, SetAndGetPixel) {
  Canvas c(3, 3);
  EXPECT_EQ(SetPixel(c.dc(), 1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
  // The COLORREF RGB(1,2,3) is 0x00030201. The surface stores the bytes reversed, as 0x010203, and
  // GetPixel turns them back.
  EXPECT_EQ(c.at(1, 2), 0x010203u) << "surface pixels are 0x00RRGGBB";
  EXPECT_EQ(GetPixel(c.dc(), 1, 2), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.dc(), 3, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc(), 5, 5, 0), CLR_INVALID);
}

TEST_F(Raster, DrawFocusRectInvertsEveryOtherPixel) {
  // A checkerboard along the outline, starting with the top-left corner.
  Canvas c(6, 5);
  RECT r{0, 0, 6, 5};
  EXPECT_TRUE(DrawFocusRect(c.dc(), &r));
  // The outline pixels whose x + y is even are inverted. For example, (5,1) gives 6 and (0,2)
  // gives 2, while (1,0) gives 1 and is skipped.
  EXPECT_EQ(c.Picture(kBlack),
            "#.#.#.\n"
            ".....#\n"
            "#.....\n"
            ".....#\n"
            "#.#.#.\n");
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Count(kWhite), 30) << "drawing it again removes it";
}

// On a dense screen the outline is a pixel wider per 96 dpi: at 192 two rings, each its own
// checkerboard from its top-left corner.
TEST_F(Raster, DrawFocusRectGrowsWithTheDensity) {
  // The headless display is set to 192 dpi here, and reset at the end so later tests see the
  // default again.
  display::Reset();
  display::UseHeadless();
  headless::SetDpi(192);
  Canvas c(6, 5);
  RECT r{0, 0, 6, 5};
  EXPECT_TRUE(DrawFocusRect(c.dc(), &r));
  EXPECT_EQ(c.Picture(kBlack),
            "#.#.#.\n"
            ".#.#.#\n"
            "#...#.\n"
            ".#.#.#\n"
            "#.#.#.\n");
  headless::SetDpi(144);
  DrawFocusRect(c.dc(), &r);
  // At 144 dpi, 144/96 rounds to one ring. It inverts only the outer ring back, which leaves the
  // inner ring's (1,1), (3,1), (4,2), (1,3) and (3,3).
  EXPECT_EQ(c.Count(kBlack), 5) << "one ring at 144 takes the outer one away; the inner one stays";
  display::Reset();
}

TEST_F(Raster, PatBltAndInvertRect) {
  struct Case {
    DWORD rop;
    uint32_t before, after;
  };
  const Case cases[] = {{PATCOPY, kWhite, kRed},        {BLACKNESS, kWhite, kBlack},
                        {WHITENESS, kBlack, kWhite},    {DSTINVERT, 0x00102030, 0x00EFDFCF},
                        {PATINVERT, kWhite, 0x0000FFFF}};
  for (const Case& k : cases) {
    Canvas c(3, 2, k.before);
    SelectObject(c.dc(), red_);
    // The extents -2 and -1 from (2,1) cover columns 0 to 1 of row 0. DSTINVERT gives 0x102030 ^
    // 0xFFFFFF = 0xEFDFCF, and PATINVERT gives white ^ red = 0x00FFFF.
    EXPECT_TRUE(PatBlt(c.dc(), 2, 1, -2, -1, k.rop)) << std::hex << k.rop;
    EXPECT_EQ(c.at(0, 0), k.after) << std::hex << k.rop;
    EXPECT_EQ(c.at(1, 0), k.after);
    EXPECT_EQ(c.at(2, 0), k.before);
    EXPECT_EQ(c.at(0, 1), k.before);
    // The white stock brush goes back in before the canvas goes away, so red_ is never left
    // selected.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  }
  Canvas c(2, 1, 0x00102030);
  RECT r{0, 0, 1, 1};
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.at(0, 0), 0x00EFDFCFu);
  EXPECT_EQ(c.at(1, 0), 0x00102030u);
  EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY)) << "PatBlt takes no source";
}

TEST_F(Raster, ExtTextOutOpaqueFillsANormalisedRectangle) {
  // CDC::Draw3dRect's edges: ExtTextOut with ETO_OPAQUE, no text and negative extents.
  struct Case {
    RECT r;
  };
  // All four corner orderings must fill the same normalised block, columns 1 to 3 and rows 1 to 2.
  const Case cases[] = {{{1, 1, 4, 3}}, {{4, 1, 1, 3}}, {{1, 3, 4, 1}}, {{4, 3, 1, 1}}};
  for (const Case& k : cases) {
    Canvas c(5, 4);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    EXPECT_TRUE(ExtTextOutA(c.dc(), 0, 0, ETO_OPAQUE, &k.r, nullptr, 0, nullptr));
    EXPECT_EQ(c.Picture(kRed), ".....\n.###.\n.###.\n.....\n");
  }
}

TEST_F(Raster, DrawEdgeRaised) {
  Canvas c(4, 4, 0x00123456);
  RECT r{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  // BF_ADJUST shrinks the rectangle by the two-pixel edge on each side: left 0+2 = 2 and right 4-2
  // = 2.
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(c.at(0, 0), 0xC0C0C0u);  // 3D light outside
  EXPECT_EQ(c.at(3, 3), kBlack);     // dark shadow outside
  EXPECT_EQ(c.at(1, 1), kWhite);     // highlight inside
  EXPECT_EQ(c.at(2, 2), 0x808080u);  // shadow inside
}

TEST_F(Raster, ExtremeCoordinatesAreSafe) {
  Canvas c(4, 4);
  const int lo = INT_MIN, hi = INT_MAX;
  // The extremes are passed to every call below. Only the first fill, the final picture and the
  // clip box are checked; the other calls only have to return.
  RECT huge{lo, lo, hi, hi};
  EXPECT_NE(FillRect(c.dc(), &huge, red_), 0);
  EXPECT_EQ(c.Count(kRed), 16) << "clipped to the surface";
  c.Fill(kWhite);
  FrameRect(c.dc(), &huge, red_);
  InvertRect(c.dc(), &huge);
  DrawFocusRect(c.dc(), &huge);
  PatBlt(c.dc(), hi, hi, hi, hi, PATCOPY);
  PatBlt(c.dc(), lo, lo, lo, lo, PATCOPY);
  MoveToEx(c.dc(), lo, lo, nullptr);
  LineTo(c.dc(), hi, hi);
  Rectangle(c.dc(), lo, lo, hi, hi);
  SetPixel(c.dc(), hi, lo, 0);
  BitBlt(c.dc(), hi, hi, hi, hi, c.dc(), lo, lo, SRCCOPY);
  BitBlt(c.dc(), lo, lo, 3, 3, c.dc(), hi, hi, SRCCOPY);
  StretchBlt(c.dc(), hi, 0, -hi, 4, c.dc(), 0, 0, 4, 4, SRCCOPY);
  ExtTextOutA(c.dc(), hi, hi, ETO_OPAQUE | ETO_CLIPPED, &huge, "x", 1, nullptr);
  const INT dx[] = {hi, hi};
  ExtTextOutA(c.dc(), 0, 0, 0, nullptr, "xy", 2, dx);
  RECT text = huge;
  DrawTextA(c.dc(), "a b", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  text = huge;
  DrawTextA(c.dc(), "a b", -1, &text, DT_CALCRECT | DT_WORDBREAK);
  IntersectClipRect(c.dc(), lo, lo, hi, hi);
  ExcludeClipRect(c.dc(), lo, lo, hi, hi);
  // With the viewport origin at INT_MAX and the window origin at INT_MIN, logical 0 to 4 falls off
  // the surface, so the fill below changes nothing.
  SetViewportOrgEx(c.dc(), hi, hi, nullptr);
  SetWindowOrgEx(c.dc(), lo, lo, nullptr);
  std::string before = c.Picture(kRed);
  RECT small{0, 0, 4, 4};
  FillRect(c.dc(), &small, red_);
  EXPECT_EQ(c.Picture(kRed), before) << "an origin far away puts the drawing off the surface";
  RECT box{};
  EXPECT_NE(GetClipBox(c.dc(), &box), ERROR);
}

}  // namespace
