// Text: fonts and metrics, extents, TextOut/ExtTextOut, DrawText's measuring, wrapping,
// alignment and prefixes, underline and strike-out, DrawState's text.
#include "GdiFixture.h"

namespace {

using gdi_test::Canvas;
using gdi_test::kRed;
using gdi_test::kWhite;

// Builds the font from a zeroed LOGFONTA, so every field not passed in stays 0. The face is copied
// with at most LF_FACESIZE - 1 characters, which leaves the zeroed last byte as the terminator.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, BYTE underline = 0, BYTE strike = 0, const char* face = "Tahoma") {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strike;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// Bounding box of the pixels that differ from the background.
RECT Ink(const Canvas& c, uint32_t background = kWhite) {
  // Starts inverted, with left and top at the far edges and right and bottom at 0, so each inked
  // pixel can only widen it. On a canvas with no ink the result stays inverted, for example {60,
  // 20, 0, 0} on a 60 by 20 canvas, and its right edge reads 0.
  RECT r{c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != background) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// Counts the pixels of row y that differ from the background; the decoration test compares these
// counts with a text extent.
int InkInRow(const Canvas& c, int y, uint32_t background = kWhite) {
  int n = 0;
  for (int x = 0; x < c.width(); ++x) n += c.at(x, y) != background ? 1 : 0;
  return n;
}

class Text : public gdi_test::LeakCheck {
 protected:
  // The fixture font is made after the base set-up and deleted before the base tear-down, so its
  // whole life lies inside the base's span. Tests that select font_ put the stock system font back
  // before returning.
  void SetUp() override {
    LeakCheck::SetUp();
    // A negative height asks for an em height of 13 pixels; the cell, which adds internal leading,
    // comes out taller.
    font_ = MakeFont(-13);
  }
  void TearDown() override {
    DeleteObject(font_);
    LeakCheck::TearDown();
  }
  HFONT font_ = nullptr;
};

TEST_F(Text, HeightsNegativeEmPositiveCell) {
  Canvas c(4, 4);
  struct Case {
    LONG height;
  };
  // For each h, a positive h must give a cell exactly h tall, and -h must give an em within one
  // pixel of h whose cell, with leading added, is taller than h.
  for (LONG h : {8, 13, 20, 33}) {
    HFONT cell = MakeFont(h), em = MakeFont(-h);
    TEXTMETRICA tm{};
    HGDIOBJ old = SelectObject(c.dc(), cell);
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, h) << "a positive height is the cell height";
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SelectObject(c.dc(), em);
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, h, 1) << "a negative height is the em height";
    EXPECT_GT(tm.tmHeight, h);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    SelectObject(c.dc(), old);
    DeleteObject(cell);
    DeleteObject(em);
  }
}

TEST_F(Text, StockFonts) {
  Canvas c(4, 4);
  TEXTMETRICA tm{};
  // A new canvas already has the stock system font selected, so metrics come back without any
  // SelectObject. Its heavy weight and 15 to 17 pixel cell set it apart from the GUI font below.
  ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm)) << "a new DC holds the system font";
  EXPECT_GE(tm.tmHeight, 15);
  EXPECT_LE(tm.tmHeight, 17);
  EXPECT_GE(tm.tmWeight, FW_SEMIBOLD);
  SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
  ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 15);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
}

TEST_F(Text, FaceNameIsTheOneAskedFor) {
  Canvas c(4, 4);
  HFONT f = MakeFont(20, FW_BOLD, 0, 0, "Tahoma");
  HGDIOBJ old = SelectObject(c.dc(), f);
  char face[LF_FACESIZE] = {};
  // The count returned includes the terminator: six characters plus one gives 7. A null buffer
  // with size 0 still returns that count.
  EXPECT_EQ(GetTextFaceA(c.dc(), sizeof face, face), 7);
  EXPECT_STREQ(face, "Tahoma");
  EXPECT_EQ(GetTextFaceA(c.dc(), 0, nullptr), 7);
  char small[4] = {};
  // A four-byte buffer takes three characters and the terminator, so the face is cut short rather
  // than refused.
  GetTextFaceA(c.dc(), sizeof small, small);
  EXPECT_STREQ(small, "Tah");
  SelectObject(c.dc(), old);
  DeleteObject(f);
}

// Width and cell height of a sample line in the face asked for.
SIZE SampleExtent(const char* face, LONG height, LONG weight, BYTE pitchAndFamily = 0) {
  // sizeof kSample counts the terminating zero; the extent call subtracts it so that only the
  // visible characters are measured.
  static const char kSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 (www.quillmoor.example)";
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  // Each call makes, selects, measures and deletes its own font on a throwaway canvas, so repeated
  // calls leave nothing selected or alive.
  HFONT f = CreateFontIndirectA(&lf);
  Canvas c(4, 4);
  HGDIOBJ old = SelectObject(c.dc(), f);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), kSample, sizeof kSample - 1, &size)) << face;
  SelectObject(c.dc(), old);
  DeleteObject(f);
  return size;
}

// Every face is drawn with the Liberation Sans the program carries, whatever the machine has:
// the classic faces take its advance widths, the bitmap sans-serif of the classic dialogs
// narrowed by about an eighth.
TEST_F(Text, EveryFaceIsTheCarriedLiberationSans) {
  struct Case {
    const char* face;
    LONG height, weight;
    BYTE pitchAndFamily;
    bool narrowed;  // the classic bitmap sans-serif: drawn narrower than Liberation Sans
  };
  const BYTE kFixedModern = 0x01 | 0x30;  // fixed pitch, modern family
  const Case cases[] = {
      {"MS Sans Serif", -11, FW_NORMAL, 0, true},
      {"ms sans serif", -11, FW_NORMAL, 0, true},
      {"MS Shell Dlg", -11, FW_BOLD, 0, true},
      {"MS Shell Dlg 2", -11, FW_NORMAL, 0, false},
      {"Microsoft Sans Serif", -11, FW_NORMAL, 0, false},
      {"Tahoma", 20, FW_BOLD, 0, false},
      {"Arial", -13, FW_NORMAL, 0, false},
      {"System", 16, FW_BOLD, 0, false},
      {"Times New Roman", -13, FW_NORMAL, 0, false},
      {"Courier New", -13, FW_NORMAL, kFixedModern, false},
      {"DejaVu Sans", -13, FW_NORMAL, 0, false},
      {"NoSuchFaceAnywhere", -11, FW_NORMAL, 0, false},
      {"", -11, FW_BOLD, 0, false},
  };
  for (const Case& k : cases) {
    // The requested face is measured with its own pitch and family, and the carried face with
    // none. Heights must always match, and widths must match unless the face is narrowed.
    SIZE asked = SampleExtent(k.face, k.height, k.weight, k.pitchAndFamily);
    SIZE carried = SampleExtent("Liberation Sans", k.height, k.weight);
    EXPECT_EQ(asked.cy, carried.cy) << k.face;
    if (k.narrowed) {
      // About an eighth narrower, never as narrow as three quarters.
      EXPECT_LT(asked.cx, carried.cx * 92 / 100) << k.face;
      EXPECT_GT(asked.cx, carried.cx * 84 / 100) << k.face;
    } else {
      EXPECT_EQ(asked.cx, carried.cx) << k.face;
    }
  }
}

// Names that draw alike share one opened face: every name but the narrowed ones draws with the
// same carried face, and the narrowed names with the same narrowing; a size, weight or slant of
// its own opens another.
TEST_F(Text, NamesThatDrawAlikeShareOneFace) {
  // Counts how many faces the cache opens while each font is made, selected and made to measure
  // one character.
  auto facesFor = [](int height, std::initializer_list<std::pair<const char*, int>> fonts) {
    const int start = platform_test::CachedFontFaces();
    std::vector<HFONT> made;
    for (const auto& font : fonts) {
      LOGFONTA lf{};
      lf.lfHeight = height;
      lf.lfWeight = font.second;
      std::strncpy(lf.lfFaceName, font.first, LF_FACESIZE - 1);
      HFONT f = CreateFontIndirectA(&lf);
      Canvas c(8, 8);
      HGDIOBJ old = SelectObject(c.dc(), f);
      SIZE size{};
      EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "x", 1, &size));
      SelectObject(c.dc(), old);
      // Fonts stay alive until the count is taken, so every face opened here is still held by a
      // font while it is counted.
      made.push_back(f);
    }
    // The rise in cached faces across the calls is the number opened; every font is deleted
    // afterwards.
    const int opened = platform_test::CachedFontFaces() - start;
    for (HFONT f : made) DeleteObject(f);
    return opened;
  };
  // Each case at a size of its own, which no other test uses, so that it opens what it counts.
  struct Case {
    const char* what;
    int height;
    std::initializer_list<std::pair<const char*, int>> fonts;
    int opened;
  } cases[] = {
      {"two narrowed names", -23, {{"MS Shell Dlg", FW_NORMAL}, {"MS Sans Serif", FW_NORMAL}}, 1},
      {"two plain names", -24, {{"Tahoma", FW_BOLD}, {"Arial", FW_BOLD}}, 1},
      {"a narrowed and a plain name", -25, {{"MS Sans Serif", FW_NORMAL}, {"Tahoma", FW_NORMAL}}, 2},
      {"one name, two weights", -26, {{"Verdana", FW_NORMAL}, {"Verdana", FW_BOLD}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(facesFor(c.height, c.fonts), c.opened);
  }
}

// Every size and face asked for opens a face of its own; those no font uses any more go once
// the cache is full, while a face in use stays and keeps drawing.
TEST_F(Text, TheFaceCacheKeepsFacesInUseAndLetsUnusedOnesGo) {
  LOGFONTA kept{};
  // The held font uses a face the loop below never asks for, so none of the loop's sizes can share
  // its cache entry.
  kept.lfHeight = -37;
  std::strncpy(kept.lfFaceName, "Liberation Serif", LF_FACESIZE - 1);
  HFONT keptFont = CreateFontIndirectA(&kept);
  Canvas c(200, 60);
  // Selected into a canvas that lives through the whole test, this font keeps its face in use
  // while the loop fills the cache.
  SelectObject(c.dc(), keptFont);
  SIZE before{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "Kept", 4, &before));
  const int start = platform_test::CachedFontFaces();
  // Four hundred fonts at em sizes 8 through 407 alternate between two faces. Each is deleted
  // right after one measurement, so every face they open is unused once its font is gone.
  for (int i = 0; i < 400; ++i) {
    LOGFONTA lf{};
    lf.lfHeight = -(8 + i);  // a new size each time
    std::strncpy(lf.lfFaceName, i % 2 ? "Liberation Sans" : "DejaVu Sans", LF_FACESIZE - 1);
    HFONT f = CreateFontIndirectA(&lf);
    Canvas each(8, 8);
    HGDIOBJ old = SelectObject(each.dc(), f);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(each.dc(), "x", 1, &size));
    SelectObject(each.dc(), old);
    DeleteObject(f);
  }
  // The cache may grow by at most 40 faces despite 400 distinct requests, so faces whose fonts
  // were deleted must have been dropped.
  EXPECT_LE(platform_test::CachedFontFaces(), start + 40) << "unused faces are let go";
  SIZE after{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "Kept", 4, &after));
  EXPECT_EQ(before.cx, after.cx);
  EXPECT_EQ(before.cy, after.cy);
  TextOutA(c.dc(), 2, 2, "Kept", 4);
  EXPECT_GT(c.Count(gdi_test::kBlack), 20) << "the face in use still draws";
  // The stock font goes back in before the kept font is deleted, so the deleted handle is never
  // left selected.
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(keptFont);
}

TEST_F(Text, ExtentsAddUp) {
  Canvas c(4, 4);
  SelectObject(c.dc(), font_);
  SIZE a{}, b{}, ab{}, empty{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "Wi", 2, &a));
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "ll", 2, &b));
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "Will", 4, &ab));
  // The extents of "Wi" and "ll" must add up exactly to that of "Will": widths are sums of
  // advances with no adjustment between pairs.
  EXPECT_EQ(ab.cx, a.cx + b.cx);
  TEXTMETRICA tm{};
  GetTextMetricsA(c.dc(), &tm);
  EXPECT_EQ(ab.cy, tm.tmHeight);
  // An empty string succeeds with width 0; only a null pointer with a nonzero count fails.
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "", 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), nullptr, 3, &a));
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, DrawnPixelsInTheTextColourInsideTheCalcRect) {
  Canvas c(120, 40);
  SelectObject(c.dc(), font_);
  SetTextColor(c.dc(), RGB(255, 0, 0));
  SetBkMode(c.dc(), TRANSPARENT);
  // The rectangle starts with zero width at (10, 5). DT_CALCRECT keeps left and top, moves right
  // and bottom out to the text's extent, and returns the height.
  RECT calc{10, 5, 10, 5};
  int h = DrawTextA(c.dc(), "Hello, World", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.left, 10);
  EXPECT_EQ(calc.top, 5);
  SIZE ext{};
  GetTextExtentPoint32A(c.dc(), "Hello, World", 12, &ext);
  EXPECT_EQ(calc.right, 10 + ext.cx);
  EXPECT_EQ(calc.bottom, 5 + ext.cy);
  EXPECT_EQ(h, ext.cy);
  // Because this call only measures, the canvas must still be entirely white at this point.
  EXPECT_EQ(c.Count(kWhite), 120 * 40) << "measuring draws nothing";
  RECT draw = calc;
  EXPECT_EQ(DrawTextA(c.dc(), "Hello, World", -1, &draw, DT_SINGLELINE), h);
  RECT ink = Ink(c);
  EXPECT_GE(ink.left, calc.left);
  EXPECT_GE(ink.top, calc.top);
  EXPECT_LE(ink.right, calc.right);
  EXPECT_LE(ink.bottom, calc.bottom);
  EXPECT_GT(c.Count(kRed), 20) << "solid glyph pixels are the text colour";
  // Anti-aliased edges are blends of red over white: red stays full, the others equal.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint32_t p = c.at(x, y);
      ASSERT_EQ(p >> 16, 0xFFu);
      ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
    }
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, OpaqueModeFillsTheCellInTheBackgroundColour) {
  Canvas c(80, 30);
  SelectObject(c.dc(), font_);
  // The background mode keeps its default, opaque, so TextOutA fills the text cell in the
  // background colour behind the glyphs.
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(0, 0, 0));
  ASSERT_TRUE(TextOutA(c.dc(), 2, 3, "ab", 2));
  SIZE ext{};
  GetTextExtentPoint32A(c.dc(), "ab", 2, &ext);
  // The cell's first and last pixels, (2, 3) and (2 + cx - 1, 3 + cy - 1), must be blue, and the
  // pixels just left and right of it white, so the fill matches the extent exactly.
  EXPECT_EQ(c.at(2, 3), gdi_test::kBlue);
  EXPECT_EQ(c.at(2 + ext.cx - 1, 3 + ext.cy - 1), gdi_test::kBlue);
  EXPECT_EQ(c.at(2 + ext.cx, 3), kWhite);
  EXPECT_EQ(c.at(1, 3), kWhite);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, UnderlineAndStrikeOutRows) {
  struct Case {
    BYTE underline, strike;
  };
  // The same text drawn without decoration is the reference: rows where it already has full ink
  // cannot be credited to a line.
  Canvas plain(100, 40);
  HFONT base = MakeFont(-16);
  SelectObject(plain.dc(), base);
  SetBkMode(plain.dc(), TRANSPARENT);
  TextOutA(plain.dc(), 0, 0, "nnnn", 4);
  SIZE ext{};
  GetTextExtentPoint32A(plain.dc(), "nnnn", 4, &ext);
  for (const Case k : {Case{1, 0}, Case{0, 1}}) {
    Canvas c(100, 40);
    HFONT f = MakeFont(-16, FW_NORMAL, k.underline, k.strike);
    SelectObject(c.dc(), f);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutA(c.dc(), 0, 0, "nnnn", 4);
    // Some row has ink across the whole extent where the plain text has gaps.
    int best = -1;
    // best ends as the lowest row on the canvas whose ink covers at least the full extent while
    // the plain text's row does not; -1 means no row qualified.
    for (int y = 0; y < 40; ++y)
      if (InkInRow(c, y) >= ext.cx && InkInRow(plain, y) < ext.cx) best = y;
    EXPECT_GE(best, 0) << (k.underline ? "underline" : "strike-out");
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    // Text drawn at y = 0 puts the baseline at row tmAscent, so an underline must lie at or below
    // it and a strike-out above it.
    if (k.underline) EXPECT_GE(best, tm.tmAscent) << "below the baseline";
    if (k.strike) EXPECT_LT(best, tm.tmAscent) << "above the baseline";
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  SelectObject(plain.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(base);
}

TEST_F(Text, PrefixUnderlinesTheNextCharacter) {
  auto draw = [&](const char* text, UINT format, Canvas& c) {
    SelectObject(c.dc(), font_);
    SetBkMode(c.dc(), TRANSPARENT);
    // Draws single-line text over the whole canvas in font_ and restores the system font, so the
    // canvases differ only in text and format.
    RECT r{0, 0, c.width(), c.height()};
    DrawTextA(c.dc(), text, -1, &r, format | DT_SINGLELINE);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  };
  Canvas prefixed(60, 20), plain(60, 20), amp(60, 20), noPrefix(60, 20), single(60, 20);
  draw("o&n", 0, prefixed);
  draw("on", 0, plain);
  // The only difference is a horizontal bar under the 'n'.
  int extra = 0;
  RECT diff{60, 20, 0, 0};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      // Pixels where the prefixed and plain drawings agree are skipped; the rest are counted and
      // bounded by diff.
      if (prefixed.at(x, y) == plain.at(x, y)) continue;
      ++extra;
      diff.left = std::min<LONG>(diff.left, x);
      diff.right = std::max<LONG>(diff.right, x + 1);
      diff.top = std::min<LONG>(diff.top, y);
      diff.bottom = std::max<LONG>(diff.bottom, y + 1);
    }
  ASSERT_GT(extra, 0);
  SIZE o{};
  HDC dc = plain.dc();
  SelectObject(dc, font_);
  GetTextExtentPoint32A(dc, "o", 1, &o);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // The bar must start at or right of the width of "o", lie below the baseline and be at most 2
  // rows tall.
  EXPECT_GE(diff.left, o.cx) << "not under the 'o'";
  EXPECT_GE(diff.top, tm.tmAscent) << "below the baseline";
  EXPECT_LE(diff.bottom - diff.top, 2) << "a thin bar";

  // A doubled ampersand draws one literal ampersand, so "a&&b" must match, pixel for pixel, "a&b"
  // drawn with prefixes turned off.
  draw("a&&b", 0, amp);
  draw("a&b", DT_NOPREFIX, noPrefix);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(amp.at(x, y), noPrefix.at(x, y)) << "\"&&\" draws one '&'";
  draw("ab", 0, single);
  // If DT_NOPREFIX hid the ampersand, "a&b" would end where "ab" ends; a different right edge
  // shows the ampersand was drawn.
  EXPECT_NE(Ink(single).right, Ink(noPrefix).right) << "DT_NOPREFIX draws the ampersand";
}

// DT_WORDBREAK breaks lines between words only: a word wider than the rectangle stays whole on
// a line of its own (the rectangle of DT_CALCRECT widens to it, drawing clips it); with
// DT_EDITCONTROL such a word is broken between characters, as an edit control does.
TEST_F(Text, WordBreakWrapsAtBlanksAndBreaksLongWordsOnlyAsAnEditControl) {
  Canvas c(4, 4);
  SelectObject(c.dc(), font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(c.dc(), &tm);
  SIZE two{}, three{}, ten{};
  // The extents of two words, one word and a ten-letter word supply the widths the cases use. A
  // right value of 0 in a case means the right edge is not checked.
  GetTextExtentPoint32A(c.dc(), "aaa aaa", 7, &two);
  GetTextExtentPoint32A(c.dc(), "aaa", 3, &three);
  GetTextExtentPoint32A(c.dc(), "aaaaaaaaaa", 10, &ten);
  struct Case {
    const char* text;
    LONG width;
    UINT editControl;
    int lines;
    LONG right;  // the rectangle's right edge that DT_CALCRECT gives
  };
  // At exactly two.cx, "aaa aaa" fits on the first line and the third word wraps, giving 2 lines.
  // One pixel less and each word stands alone, giving 3 lines one word wide. With DT_EDITCONTROL
  // at width 1, "aaa bbb" goes one character a line, giving 6 lines.
  const Case cases[] = {
      {"aaa aaa aaa", two.cx, 0, 2, two.cx},
      {"aaa aaa aaa", two.cx - 1, 0, 3, three.cx},
      {"aaa aaa aaa", 10000, 0, 1, 0},
      {"aaaaaaaaaa", three.cx, 0, 1, ten.cx},  // one word, whole, wider than the rectangle
      {"aaaaaaaaaa", three.cx, DT_EDITCONTROL, 4, three.cx},  // 3 + 3 + 3 + 1 characters
      {"aaa\nbbb", 10000, 0, 2, 0},
      {"aaa\r\n\r\nbbb", 10000, 0, 3, 0},
      {"aaa bbb", 1, 0, 2, three.cx},
      {"aaa bbb", 1, DT_EDITCONTROL, 6, three.cx / 3 + 1},
  };
  for (const Case& k : cases) {
    RECT r{0, 0, k.width, 0};
    // With DT_CALCRECT nothing is drawn. The returned height is the line count times the cell
    // height, and the bottom equals it because the top is 0.
    int h = DrawTextA(c.dc(), k.text, -1, &r, DT_CALCRECT | DT_WORDBREAK | k.editControl);
    EXPECT_EQ(h, k.lines * tm.tmHeight) << k.text << " in " << k.width;
    EXPECT_EQ(r.bottom, h);
    // Lines broken between characters may end short of the limit, so edit-control cases check the
    // right edge only as an upper bound.
    if (k.right > 0 && k.editControl) {
      EXPECT_LE(r.right, k.right) << k.text;
    } else if (k.right > 0) {
      EXPECT_EQ(r.right, k.right) << k.text;
    }
  }
  RECT r{0, 0, 100, 0};
  // Without DT_WORDBREAK a newline still starts a new line, and the right edge is cut down from
  // 100 to the width of the widest line.
  DrawTextA(c.dc(), "aaa\nbbbbbb", -1, &r, DT_CALCRECT);
  SIZE six{};
  GetTextExtentPoint32A(c.dc(), "bbbbbb", 6, &six);
  EXPECT_EQ(r.right, six.cx) << "the widest line";
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, AlignmentAndVerticalCentring) {
  struct Case {
    UINT format;
  };
  SIZE ext{};
  {
    Canvas m(4, 4);
    SelectObject(m.dc(), font_);
    GetTextExtentPoint32A(m.dc(), "Mm", 2, &ext);
    SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
  }
  for (UINT format : {UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT)}) {
    Canvas c(100, 40);
    SelectObject(c.dc(), font_);
    SetBkColor(c.dc(), RGB(255, 0, 0));  // opaque: the cell shows where the line went
    RECT r{0, 0, 100, 40};
    int ret = DrawTextA(c.dc(), "Mm", -1, &r, format | DT_SINGLELINE | DT_VCENTER);
    // DT_VCENTER puts the line's top at half the leftover height, rounded down. With a 16-pixel
    // cell in 40 rows the top is 12, and DrawText returns 28, the bottom of the drawn line.
    int top = (40 - ext.cy) / 2;
    EXPECT_EQ(ret, top + ext.cy);
    RECT cell = Ink(c);
    EXPECT_EQ(cell.top, top);
    EXPECT_EQ(cell.bottom, top + ext.cy);
    // The left edge is 0 when flush left, (100 - cx) / 2 rounded down when centred, and 100 - cx
    // when right-aligned.
    LONG expectedLeft = format == DT_LEFT ? 0 : format == DT_CENTER ? (100 - ext.cx) / 2 : 100 - ext.cx;
    EXPECT_EQ(cell.left, expectedLeft) << format;
    EXPECT_EQ(cell.right, expectedLeft + ext.cx) << format;
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  }
}

TEST_F(Text, DrawTextClipsToItsRectangleUnlessNoClip) {
  for (bool noclip : {false, true}) {
    Canvas c(60, 30);
    SelectObject(c.dc(), font_);
    SetBkMode(c.dc(), TRANSPARENT);
    // The rectangle runs from x = 5 to 12, far narrower than "WWWW", so the ink's right edge shows
    // whether clipping took place.
    RECT r{5, 5, 12, 30};
    DrawTextA(c.dc(), "WWWW", -1, &r, DT_SINGLELINE | (noclip ? DT_NOCLIP : 0));
    RECT ink = Ink(c);
    if (noclip) EXPECT_GT(ink.right, 12);
    else EXPECT_LE(ink.right, 12);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  }
}

TEST_F(Text, ExtTextOutClipped) {
  Canvas c(60, 30);
  SelectObject(c.dc(), font_);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 8, 30};
  ExtTextOutA(c.dc(), 0, 0, ETO_CLIPPED, &r, "WWWW", 4, nullptr);
  EXPECT_LE(Ink(c).right, 8);
  EXPECT_GT(c.Count(kWhite), 0);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, TabsExpandToStops) {
  Canvas c(4, 4);
  SelectObject(c.dc(), font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(c.dc(), &tm);
  RECT r{0, 0, 0, 0};
  // A zero-size rectangle grows to fit the line; "a" is narrower than one tab stop, so "b" starts
  // at the first stop.
  DrawTextA(c.dc(), "a\tb", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  SIZE b{};
  GetTextExtentPoint32A(c.dc(), "b", 1, &b);
  // The default tab stop is eight average character widths; with an average of 6, "b" starts at 48
  // and the right edge is 48 plus its width.
  EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + b.cx);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, DrawStateDisabledTextIsEmbossed) {
  // The grey background matches neither the shadow nor the highlight colour, so counting either
  // colour finds only pixels that DrawState drew.
  Canvas c(60, 30, 0x00C0C0C0);
  SelectObject(c.dc(), font_);
  SetBkMode(c.dc(), TRANSPARENT);
  // The text is passed through lParam as a pointer; a width and height of 0 let DrawState size the
  // text itself.
  ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, (LPARAM) "&Ok", 0, 2, 2, 0, 0, DST_PREFIXTEXT | DSS_DISABLED));
  EXPECT_GT(c.Count(0x00808080), 5) << "the shadow colour at (0, 0)";
  EXPECT_GT(c.Count(0x00FFFFFF), 2) << "the highlight colour at (1, 1)";
  Canvas n(60, 30, 0x00C0C0C0);
  SelectObject(n.dc(), font_);
  SetBkMode(n.dc(), TRANSPARENT);
  SetTextColor(n.dc(), RGB(255, 0, 0));
  ASSERT_TRUE(DrawStateA(n.dc(), nullptr, nullptr, (LPARAM) "Ok", 0, 2, 2, 0, 0, DST_TEXT | DSS_NORMAL));
  int reddish = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      uint32_t p = n.at(x, y);
      // A pixel counts as reddish when its red channel exceeds its green channel by more than 40.
      reddish += ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 40 ? 1 : 0;
    }
  EXPECT_GT(reddish, 10) << "drawn in the text colour";
  // A normal draw must add no shadow grey at all.
  EXPECT_EQ(n.Count(0x00808080), 0);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(n.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, BadArgumentsAndOddText) {
  Canvas c(40, 20);
  RECT r{0, 0, 40, 20};
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), nullptr, -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), "x", -1, nullptr, 0), 0);
  EXPECT_FALSE(TextOutA(c.dc(), 0, 0, nullptr, 3));
  // Broken UTF-8, a lone trailing '&' and control characters draw without trouble.
  const char odd[] = {'a', '\xC3', '\xFF', '&', 0};
  // DrawTextA must still return a positive height for this text.
  EXPECT_GT(DrawTextA(c.dc(), odd, -1, &r, DT_SINGLELINE), 0);
  // Text wholly outside the canvas still reports success, as does an empty string with a count of
  // 0.
  EXPECT_TRUE(TextOutA(c.dc(), -1000, -1000, "far away", 8));
  EXPECT_TRUE(TextOutA(c.dc(), 0, 0, "", 0));
}

TEST_F(Text, BoldDrawsHeavierStrokesThanNormal) {
  int ink[2] = {};
  for (int bold = 0; bold < 2; ++bold) {
    Canvas c(120, 30);
    HFONT f = MakeFont(-16, bold ? FW_BOLD : FW_NORMAL, 0, 0, "NoSuchFaceAnywhere");
    SelectObject(c.dc(), f);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutA(c.dc(), 2, 2, "Illinois", 8);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) ink[bold] += 255 - static_cast<int>(c.at(x, y) & 0xFF);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // Bold must carry more than a quarter more darkness than normal for the same text in the
  // fallback face.
  EXPECT_GT(ink[1], ink[0] * 5 / 4) << "an unknown face falls back, and bold stays bold";
}

TEST_F(Text, EndEllipsisShortensALongLine) {
  Canvas c(4, 4);
  SelectObject(c.dc(), font_);
  // The throwaway canvas c is used only to measure the width of the three dots in font_.
  SIZE dots{};
  GetTextExtentPoint32A(c.dc(), "...", 3, &dots);
  Canvas d(60, 20);
  SelectObject(d.dc(), font_);
  SetBkMode(d.dc(), TRANSPARENT);
  RECT r{0, 0, 40, 20};
  DrawTextA(d.dc(), "A long line of words", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  // DT_NOCLIP turns clipping off, so ink that stays within 40 shows the text itself was shortened,
  // with the dots inside the rectangle.
  EXPECT_LE(Ink(d).right, 40) << "shortened to the rectangle, dots included";
  // The shortened line must still nearly fill the rectangle: it may end no more than the dots'
  // width plus 8 pixels short of 40.
  EXPECT_GT(Ink(d).right, 40 - dots.cx - 8);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(d.dc(), GetStockObject(SYSTEM_FONT));
}

}  // namespace
