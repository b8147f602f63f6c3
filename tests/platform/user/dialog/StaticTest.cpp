// The static control: the colour query before painting, hollow and solid brushes, text in
// the font and colour the parent set, mouse transparency and SS_NOTIFY, and icon statics.
#include <cstring>

#include "Fixture.h"
#include "gdi/Gdi.h"
#include "resources/Resources.h"

namespace {

using namespace dlgtest;

// An icon resource made in memory: a group with one 32-bit image of w x h.
struct IconResource {
  // The raw bytes of the group, which names its one image by id and size.
  std::vector<uint8_t> group;
  // A 40-byte bitmap header, then w x h 32-bit pixels, then a 1-bit mask.
  std::vector<uint8_t> image;
  // Both entries point into this object's own vectors, so a copy of the object would still point
  // at the original's buffers; the tests keep each instance static so the data outlives its
  // registration.
  resources::Entry entries[2];

  IconResource(WORD groupId, WORD imageId, int w, int h, uint32_t argb) {
    // Writes a 16-bit value little-endian, low byte first.
    auto w16 = [](std::vector<uint8_t>& o, uint16_t v) {
      o.push_back(v & 0xFF);
      o.push_back(v >> 8);
    };
    auto w32 = [&](std::vector<uint8_t>& o, uint32_t v) {
      w16(o, v & 0xFFFF);
      w16(o, v >> 16);
    };
    // The mask has one bit per pixel with rows padded to four bytes: w = 48 gives (79 / 32) * 4 =
    // 8 bytes, w = 16 gives 4.
    int maskStride = ((w + 31) / 32) * 4;
    // The image's full size; for 48 x 24 it is 40 + 4608 + 192 = 4840, the same as image.size()
    // once built.
    uint32_t bytes = 40 + static_cast<uint32_t>(w * h * 4 + maskStride * h);
    w32(image, 40);
    w32(image, static_cast<uint32_t>(w));
    // The height is doubled because the bitmap covers the colour rows and the mask rows.
    w32(image, static_cast<uint32_t>(h * 2));
    w16(image, 1);
    w16(image, 32);
    // Sixteen header bytes are written so far; six zero DWORDs bring the header to its 40 bytes.
    for (int i = 0; i < 6; ++i) w32(image, 0);
    // Every pixel gets the same colour, so any pixel drawn from the icon can be compared against
    // it.
    for (int i = 0; i < w * h; ++i) w32(image, argb);
    // An all-zero mask lets every colour pixel show.
    image.insert(image.end(), static_cast<size_t>(maskStride * h), 0);
    // Group header: reserved zero, type 1, and a count of one image.
    w16(group, 0);
    w16(group, 1);
    w16(group, 1);
    // Width and height take one byte each, so sizes above 255 would wrap.
    group.push_back(static_cast<uint8_t>(w));
    group.push_back(static_cast<uint8_t>(h));
    group.push_back(0);
    group.push_back(0);
    w16(group, 1);
    w16(group, 32);
    // The size recorded for the image must match the bytes registered for it.
    w32(group, bytes);
    // This id ties the group's entry to the image registered under imageId.
    w16(group, imageId);
    // The first entry registers the group under groupId, the second the image under imageId, each
    // with its buffer and length.
    entries[0] = {14, nullptr, groupId, nullptr, 0x0809, group.data(), static_cast<DWORD>(group.size())};
    entries[1] = {3, nullptr, imageId, nullptr, 0x0809, image.data(), static_cast<DWORD>(image.size())};
  }
};

// Each test gets a fresh parent of the recording class at (100, 100), 300 x 200, whose erase fills
// with ParentFill.
class StaticTest : public DialogFixture {
 protected:
  // Every static made here has id 77, which the WM_COMMAND counts look for.
  HWND MakeStatic(const char* text, DWORD style, int x = 20, int y = 30, int w = 120, int h = 40) {
    HWND s = CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(77), nullptr, nullptr);
    EXPECT_NE(s, nullptr);
    return s;
  }
  // Erasing the parent repaints its fill first, then the pump lets the statics paint over it.
  void Repaint() {
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    Pump();
  }
  void SetUp() override {
    DialogFixture::SetUp();
    // The parent is made after the base SetUp, which resets the window manager and would destroy
    // it.
    parent = Parent(100, 100, 300, 200);
  }
  HWND parent = nullptr;
};

TEST_F(StaticTest, ColourQueryComesBeforeThePaintAndItsBrushFills) {
  // Empty text, so the pixel at (5, 5) shows only the brush the parent returns.
  HWND s = MakeStatic("", SS_LEFT);
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  int queries = 0;
  ParentHandler() = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
    if (m == WM_CTLCOLORSTATIC) {
      EXPECT_EQ(reinterpret_cast<HWND>(l), s);
      // wParam carries the device context the static will paint with.
      EXPECT_NE(w, 0u);
      ++queries;
      r = reinterpret_cast<LRESULT>(red);
      return true;
    }
    return false;
  };
  Repaint();
  EXPECT_GE(queries, 1);
  EXPECT_EQ(PixelOf(s, 5, 5), Px(RGB(200, 0, 0)));
  // Outside the static the parent's own fill remains.
  EXPECT_EQ(PixelOf(parent, 5, 5), Px(ParentFill()));
  int before = queries;
  InvalidateRect(s, nullptr, TRUE);
  UpdateWindow(s);
  // Repainting just the static queries the parent exactly once more.
  EXPECT_EQ(queries, before + 1) << "asked at every paint";
  DestroyWindow(s);
  // The brush is the test's; it is deleted only after the static that used it is gone.
  DeleteObject(red);
}

TEST_F(StaticTest, HollowBrushLeavesThePixelsBeneathAndTransparentTextKeepsThem) {
  LOGFONTA lf{};
  // A negative height asks for a character height of 32 pixels.
  lf.lfHeight = -32;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  HFONT big = CreateFontIndirectA(&lf);
  HWND s = MakeStatic("HH", SS_LEFT, 20, 30, 200, 60);
  // FALSE asks for no redraw; the font is checked by reading it back.
  SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(s, WM_GETFONT, 0, 0)), big);
  ParentHandler() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m == WM_CTLCOLORSTATIC) {
      HDC hdc = reinterpret_cast<HDC>(w);
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, RGB(0, 0, 255));
      // A hollow brush paints no background, so the parent's fill shows through around the glyphs.
      r = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
      return true;
    }
    return false;
  };
  Repaint();
  // Far right of the static: no text there, the parent's fill remains.
  EXPECT_EQ(PixelOf(s, 190, 50), Px(ParentFill()));
  int blue = 0, other = 0;
  // Scans the left 80 x 60 pixels, where "HH" is drawn at this size.
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      uint32_t p = PixelOf(s, x, y);
      if (p == Px(RGB(0, 0, 255))) ++blue;
      else if (p != Px(ParentFill())) ++other;
    }
  }
  // More than 20 pure blue pixels show the text colour set in the query reached the glyphs.
  EXPECT_GT(blue, 20) << "the text is drawn in the colour the parent set";
  DestroyWindow(s);
  DeleteObject(big);
}

TEST_F(StaticTest, ZeroAnswerMeansTheDefaultColours) {
  HWND s = MakeStatic("", SS_LEFT);
  ParentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_CTLCOLORSTATIC) {
      // A handled query answering 0 is still an answer, not a fall-through to DefWindowProcA.
      r = 0;
      return true;
    }
    return false;
  };
  Repaint();
  uint32_t p = PixelOf(s, 5, 5);
  // The default colours still paint a background over the parent's fill.
  EXPECT_NE(p, Px(ParentFill())) << "a 0 answer still paints a background";
}

TEST_F(StaticTest, DisabledTextIsGrey) {
  // Eight vertical strokes put many glyph pixels in the scanned 60 x 20 area.
  HWND s = MakeStatic("IIIIIIII", SS_LEFT);
  ParentHandler() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m == WM_CTLCOLORSTATIC) {
      SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 0));
      r = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    }
    return false;
  };
  // Disabled before the paint, so the static's own disabled drawing applies.
  EnableWindow(s, FALSE);
  Repaint();
  int black = 0;
  for (int y = 0; y < 20; ++y) {
    // A surface pixel of 0 is black, the text colour the parent set.
    for (int x = 0; x < 60; ++x) black += PixelOf(s, x, y) == 0 ? 1 : 0;
  }
  EXPECT_EQ(black, 0) << "no pixel in the parent's black";
}

TEST_F(StaticTest, MouseGoesThroughWithoutNotify) {
  HWND s = MakeStatic("plain", SS_LEFT);
  POINT c = Centre(s);
  // HTTRANSPARENT makes the hit test fall through to the parent beneath.
  EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), HTTRANSPARENT);
  EXPECT_EQ(WindowFromPoint(c), parent);
  headless::Click(c.x, c.y);
  Pump();
  EXPECT_EQ(Count(ParentLog(), WM_LBUTTONDOWN), 1) << "the parent beneath gets the press";
  EXPECT_EQ(Count(ParentLog(), WM_COMMAND), 0);
}

TEST_F(StaticTest, NotifyTakesTheMouseAndReportsClicks) {
  HWND s = MakeStatic("link", SS_LEFT | SS_NOTIFY);
  POINT c = Centre(s);
  // With SS_NOTIFY the static claims the point as its client area and receives the mouse itself.
  EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), HTCLIENT);
  EXPECT_EQ(WindowFromPoint(c), s);
  headless::Click(c.x, c.y);
  Pump();
  EXPECT_EQ(Count(ParentLog(), WM_LBUTTONDOWN), 0);
  // The click is reported to the parent as STN_CLICKED for id 77.
  EXPECT_EQ(Commands(ParentLog(), 77, STN_CLICKED), 1);
  ParentLog().clear();
  // Moves the clock on before the double click, separating it from the single click above.
  headless::Advance(2000);
  headless::DoubleClick(c.x, c.y);
  Pump();
  EXPECT_EQ(Commands(ParentLog(), 77, STN_DBLCLK), 1);
  EXPECT_EQ(Commands(ParentLog(), 77, STN_CLICKED), 1) << "the first click of the two";
}

TEST_F(StaticTest, FontDefaultsToNone) {
  HWND s = MakeStatic("x", SS_LEFT);
  EXPECT_EQ(SendMessageA(s, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, IconStaticsTakeTheSizeOfTheirIcon) {
  // A 48 x 24 icon, so its width and height can be told apart; static so the registered buffers
  // outlive the test.
  static IconResource icon(300, 301, 48, 24, 0xFF102030);
  ASSERT_TRUE(resources::Register(icon.entries, 2));
  // Two passes, without and with SS_REALSIZEIMAGE; both expect the icon's 48 x 24 size in place of
  // the template's 10 x 10.
  for (DWORD extra : {0ul, static_cast<unsigned long>(SS_REALSIZEIMAGE)}) {
    TemplateBuilder b(WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, "icon");
    b.Font(8, "MS Sans Serif");
    // The ordinal title names the icon group 300 registered above.
    b.Static(5, Name::Ordinal(300), SS_ICON | extra, 4, 4, 10, 10);
    HWND dlg = CreateModeless(b);
    ASSERT_NE(dlg, nullptr);
    HWND s = GetDlgItem(dlg, 5);
    RECT r{};
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 48);
    EXPECT_EQ(r.bottom, 24);
    HICON h = reinterpret_cast<HICON>(SendMessageA(s, STM_GETICON, 0, 0));
    EXPECT_NE(h, nullptr);
    // Each icon static loads one icon of its own.
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore + 1);
    UpdateWindow(dlg);
    Pump();
    // The icon's pixel, its alpha byte dropped, shows the static drew the loaded image.
    EXPECT_EQ(PixelOf(s, 10, 10), 0x102030u) << "drawn with DrawIcon";
    DestroyWindow(dlg);
    // Destroying the dialog frees the icon its static loaded.
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore) << "the loaded icon goes with the control";
  }
  resources::Unregister(icon.entries);
}

TEST_F(StaticTest, SetIconResizesAndAMissingResourceLeavesNoIcon) {
  // "#4999" names a resource that is not registered, so no icon loads and the static keeps its 7 x
  // 9 size.
  HWND s = MakeStatic("#4999", SS_ICON, 10, 10, 7, 9);
  EXPECT_EQ(SendMessageA(s, STM_GETICON, 0, 0), 0);
  RECT r{};
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, 7);
  HICON sys = gdi::SystemIcon(IDI_ERROR);
  ASSERT_NE(sys, nullptr);
  // STM_SETICON answers with the previous icon, none here.
  EXPECT_EQ(SendMessageA(s, STM_SETICON, reinterpret_cast<WPARAM>(sys), 0), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(s, STM_GETICON, 0, 0)), sys);
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  DestroyWindow(s);
  // The live icon count is back where it started, so destroying the static did not count a
  // caller's icon as its own.
  EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore) << "an icon set by the caller stays the caller's";
}

}  // namespace

namespace {

// The icon a static loads from its title goes with the window even when the static's own
// procedure never hears WM_NCDESTROY: a procedure put in its place that keeps that message,
// and a dialog whose template names "Static" as its class (its title names the icon).
LRESULT CALLBACK KeepsNcDestroy(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Swallows WM_NCDESTROY so DefWindowProcA never sees it.
  if (m == WM_NCDESTROY) return 0;
  return DefWindowProcA(h, m, w, l);
}

TEST_F(StaticTest, TheLoadedIconGoesWithTheWindowWhateverItsProcedureHears) {
  static IconResource icon(310, 311, 16, 16, 0xFF405060);
  ASSERT_TRUE(resources::Register(icon.entries, 2));
  {
    HWND s = CreateWindowExA(0, "Static", "#310", WS_CHILD | WS_VISIBLE | SS_ICON, 4, 4, 20, 20, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore + 1);
    // Replaced after creation: the icon is already loaded, and the static's own procedure will
    // never hear WM_NCDESTROY.
    SetWindowLongPtrA(s, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepsNcDestroy));
    EXPECT_TRUE(DestroyWindow(s));
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore) << "a replaced procedure";
  }
  {
    // The dialog itself is a static: its class is "Static", its style carries SS_ICON and its
    // title names the icon group 310.
    TemplateBuilder b(WS_POPUP | SS_ICON, 0, 0, 40, 40, "#310");
    b.Font(8, "MS Sans Serif").Class(Name("Static"));
    HWND dlg = CreateModeless(b);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore + 1);
    EXPECT_TRUE(DestroyWindow(dlg));
    EXPECT_EQ(platform_test::LiveIcons(), m_iconsBefore) << "a dialog of class Static";
    EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
  }
  // Only the fixture's parent is left; both statics made here are gone.
  EXPECT_EQ(platform_test::LiveWindows(), 1) << "the parent only";
  resources::Unregister(icon.entries);
}

}  // namespace
