// The desktop's scale: which factor the settings give, the scaled presentation, the pointer's
// division and the cursors' scaling; then the same through the headless display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/Display.h"
#include "display/Scale.h"
#include "display/headless/Headless.h"

namespace {

using display::scale::DesktopFactor;
using display::scale::FactorOf;
using display::scale::FactorOfText;
using display::scale::XftDpi;

TEST(ScaleFactor, SettingsRoundToTheNearestWholeFactorHalvesUp) {
  struct Case {
    double setting;
    int factor;
  } cases[] = {{1.0, 1},  {1.2, 1},  {1.25, 1}, {1.49, 1}, {1.5, 2},   {1.75, 2}, {2.0, 2}, {2.25, 2},
               {2.5, 3},  {3.0, 3},  {0.5, 1},  {0.3, 1},  {100.0, 8}, {0.0, 0},  {-2.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(FactorOf(c.setting), c.factor) << c.setting;
}

TEST(ScaleFactor, TextMustBeOneNumber) {
  EXPECT_EQ(FactorOfText("2"), 2);
  EXPECT_EQ(FactorOfText(" 1.5 "), 2);
  EXPECT_EQ(FactorOfText("1.25"), 1);
  for (const char* bad : {"", "two", "2x", "nan", "inf", "-1", "0"}) EXPECT_EQ(FactorOfText(bad), 0) << bad;
  EXPECT_EQ(FactorOfText(nullptr), 0);
}

TEST(ScaleFactor, XftDpiIsReadFromTheResourceDatabase) {
  EXPECT_EQ(XftDpi("Xft.dpi:\t192\n"), 192);
  EXPECT_EQ(XftDpi("Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144);
  EXPECT_EQ(XftDpi("Xft.dpi: 120"), 120);             // no newline at the end
  EXPECT_EQ(XftDpi("Xft.dpi:96\nXft.dpi:\t192\n"), 192);  // the later one wins
  EXPECT_EQ(XftDpi("Xft.dpix:\t192\nXft.dpi:\tbig\n*dpi:\t192\n"), 0);
  EXPECT_EQ(XftDpi(""), 0);
  EXPECT_EQ(XftDpi(nullptr), 0);
}

TEST(ScaleFactor, OwnSettingFirstThenGdkScaleThenXftDpi) {
  const char* dpi192 = "Xft.dpi:\t192\n";
  EXPECT_EQ(DesktopFactor(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(DesktopFactor(nullptr, nullptr, dpi192), 2);
  EXPECT_EQ(DesktopFactor(nullptr, nullptr, "Xft.dpi:\t120\n"), 1);  // 1.25
  EXPECT_EQ(DesktopFactor(nullptr, nullptr, "Xft.dpi:\t144\n"), 2);  // 1.5
  EXPECT_EQ(DesktopFactor(nullptr, nullptr, "Xft.dpi:\t288\n"), 3);
  EXPECT_EQ(DesktopFactor(nullptr, "3", dpi192), 3);
  EXPECT_EQ(DesktopFactor("1", "3", dpi192), 1);
  // A setting that is no number is passed over, not taken as 1.
  EXPECT_EQ(DesktopFactor("big", "", dpi192), 2);
}

// The server's resources are read (through a connection of their own) only when the
// environment decides nothing.
TEST(ScaleFactor, ResourcesAreAskedForOnlyWhenTheEnvironmentIsSilent) {
  struct Case {
    const char* welcomeScale;
    const char* gdkScale;
    int factor;
    bool asked;
  };
  for (Case c : {Case{"3", nullptr, 3, false}, Case{nullptr, "2", 2, false}, Case{"big", nullptr, 2, true},
                 Case{nullptr, nullptr, 2, true}}) {
    if (c.welcomeScale) setenv("WELCOME_SCALE", c.welcomeScale, 1);
    else unsetenv("WELCOME_SCALE");
    if (c.gdkScale) setenv("GDK_SCALE", c.gdkScale, 1);
    else unsetenv("GDK_SCALE");
    int calls = 0;
    int factor = display::scale::FactorFromEnvironment([&] {
      ++calls;
      return std::string("Xft.dpi:\t192\n");
    });
    EXPECT_EQ(factor, c.factor) << (c.welcomeScale ? c.welcomeScale : "-") << " " << (c.gdkScale ? c.gdkScale : "-");
    EXPECT_EQ(calls, c.asked ? 1 : 0);
  }
  unsetenv("WELCOME_SCALE");
  unsetenv("GDK_SCALE");
  EXPECT_EQ(display::scale::FactorFromEnvironment(nullptr), 1);
}

TEST(ScalePointer, ScreenPositionsDivideDownOnBothSidesOfZero) {
  using display::scale::ToProgram;
  struct Case {
    int screen, factor, program;
  } cases[] = {{0, 2, 0}, {1, 2, 0}, {2, 2, 1}, {1279, 2, 639}, {-1, 2, -1}, {-2, 2, -1},
               {-3, 2, -2}, {5, 3, 1}, {-4, 3, -2}, {7, 1, 7}, {-7, 1, -7}};
  for (const Case& c : cases) EXPECT_EQ(ToProgram(c.screen, c.factor), c.program) << c.screen << "/" << c.factor;
}

TEST(ScalePointer, PositionsInAWindowCountFromItsOriginAndComeBack) {
  using display::scale::PointerInWindow;
  using display::scale::ScreenOfPointer;
  // A window the desktop placed at the odd screen column 753: the program has it at 376, and
  // its first client pixel covers screen columns 753 and 754.
  EXPECT_EQ(PointerInWindow(753, 753, 376, 2), 376);
  EXPECT_EQ(PointerInWindow(754, 753, 376, 2), 376);
  EXPECT_EQ(PointerInWindow(755, 753, 376, 2), 377);
  EXPECT_EQ(PointerInWindow(752, 753, 376, 2), 375);
  for (int factor : {1, 2, 3}) {
    for (int p = 370; p < 390; ++p) {
      int screen = ScreenOfPointer(p, 753, 376, factor);
      EXPECT_EQ(PointerInWindow(screen, 753, 376, factor), p) << factor;
    }
  }
  EXPECT_EQ(ScreenOfPointer(10, 0, 0, 1), 10);  // at 1 nothing moves
}

// A 5 x 4 surface of distinct pixels.
std::vector<uint32_t> Numbered(int w, int h) {
  std::vector<uint32_t> v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = 0x00101010u * static_cast<uint32_t>(i + 1);
  return v;
}

TEST(ScalePresent, EachPixelOfTheRectangleBecomesABlockAndNothingElseIsWritten) {
  const int w = 5, h = 4;
  std::vector<uint32_t> src = Numbered(w, h);
  for (int factor : {1, 2, 3}) {
    // The target rows carry padding, as a window surface's pitch may.
    const int pitchPixels = w * factor + 3;
    const uint32_t kUntouched = 0xDEADBEEF;
    std::vector<uint32_t> dst(static_cast<size_t>(pitchPixels) * h * factor, kUntouched);
    const int rx = 1, ry = 1, rw = 3, rh = 2;
    display::scale::PresentScaled(src.data(), w, rx, ry, rw, rh, factor, reinterpret_cast<uint8_t*>(dst.data()),
                                  pitchPixels * 4);
    for (int y = 0; y < h * factor; ++y) {
      for (int x = 0; x < pitchPixels; ++x) {
        int sx = x / factor, sy = y / factor;
        bool inside = x < w * factor && sx >= rx && sx < rx + rw && sy >= ry && sy < ry + rh;
        uint32_t want = inside ? src[static_cast<size_t>(sy) * w + sx] : kUntouched;
        ASSERT_EQ(dst[static_cast<size_t>(y) * pitchPixels + x], want) << "factor " << factor << " at " << x << "," << y;
      }
    }
  }
}

// A cursor the size of the menu's hand, with its hot spot (5, 1).
display::Image HandSized(uint32_t fill) {
  display::Image image;
  image.width = 32;
  image.height = 32;
  image.hotX = 5;
  image.hotY = 1;
  image.argb.assign(32 * 32, fill);
  return image;
}

TEST(ScaleCursor, TheImageGrowsWithItsHotSpot) {
  display::Image hand = HandSized(0);
  hand.argb[1 * 32 + 5] = 0xFF000000u;  // the finger's tip
  hand.argb[31 * 32 + 31] = 0x80FFFFFFu;
  display::Image big = display::scale::ScaleImage(hand, 2);
  EXPECT_EQ(big.width, 64);
  EXPECT_EQ(big.height, 64);
  EXPECT_EQ(big.hotX, 10);
  EXPECT_EQ(big.hotY, 2);
  ASSERT_EQ(big.argb.size(), 64u * 64u);
  // The hot spot sits on the block of the pixel it sat on, at the block's top left.
  for (int y = 2; y < 4; ++y)
    for (int x = 10; x < 12; ++x) EXPECT_EQ(big.argb[y * 64 + x], 0xFF000000u);
  EXPECT_EQ(big.argb[1 * 64 + 10], 0u);
  EXPECT_EQ(big.argb[63 * 64 + 63], 0x80FFFFFFu);  // alpha is kept
  // At 1 the image is the same; an image with too few pixels is left alone.
  display::Image same = display::scale::ScaleImage(hand, 1);
  EXPECT_EQ(same.argb, hand.argb);
  display::Image broken = hand;
  broken.argb.resize(10);
  EXPECT_EQ(display::scale::ScaleImage(broken, 2).width, 32);
}

class HeadlessScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display::Reset();
    display::UseHeadless(100, 80);
    d = display::Current();
    ASSERT_NE(d, nullptr);
  }
  void TearDown() override { display::Reset(); }
  display::Display* d = nullptr;
};

TEST_F(HeadlessScaleTest, ScreenShowsTheWindowAtTheFactorAndTheProgramKeepsItsPixels) {
  headless::SetScale(2);
  display::WindowOptions o;
  int id = d->CreateWindow(10, 20, 4, 3, "w", o);
  display::Surface* s = d->GetSurface(id);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) s->pixels[y * s->stride + x] = 0x00010000u * static_cast<uint32_t>(y * 4 + x + 1);
  d->Show(id, true);
  // The program still sees its own screen and window.
  int sw = 0, sh = 0, x = 0, y = 0, w = 0, h = 0;
  d->GetScreenSize(sw, sh);
  EXPECT_EQ(sw, 100);
  EXPECT_EQ(sh, 80);
  headless::Geometry(id, x, y, w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  // Sampled at every second pixel the screen is the 1x window; each block is whole.
  for (int py = 0; py < 3; ++py) {
    for (int px = 0; px < 4; ++px) {
      uint32_t want = headless::PixelAt(id, px, py);
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(headless::ScreenPixelAt(2 * (10 + px) + k % 2, 2 * (20 + py) + k / 2), want) << px << "," << py;
    }
  }
  EXPECT_EQ(headless::ScreenPixelAt(19, 40), 0x003A6EA5u);  // the desktop just left of it
  EXPECT_EQ(headless::ScreenPixelAt(28, 46), 0x003A6EA5u);  // and just past its bottom right
  EXPECT_EQ(headless::ScreenPixelAt(199, 159), 0x003A6EA5u);
  EXPECT_EQ(headless::ScreenPixelAt(200, 0), 0u);             // off the 200 x 160 screen
}

TEST_F(HeadlessScaleTest, ScreenPointerIsDividedBeforeItBecomesAnEvent) {
  headless::SetScale(2);
  display::WindowOptions o;
  int id = d->CreateWindow(10, 20, 4, 3, "w", o);
  d->Show(id, true);
  display::Event shown;
  while (headless::QueuedEvents() > 0) d->WaitEvent(shown, static_cast<int64_t>(d->NowMs()));  // the focus
  struct Case {
    int sx, sy, x, y;
  } cases[] = {{20, 40, 10, 20}, {21, 41, 10, 20}, {27, 45, 13, 22}};
  for (const Case& c : cases) {
    headless::ScreenMouseMove(c.sx, c.sy);
    display::Event e;
    ASSERT_TRUE(d->WaitEvent(e, static_cast<int64_t>(d->NowMs())));
    EXPECT_EQ(e.type, display::EventType::MouseMove);
    EXPECT_EQ(e.window, id) << c.sx;
    EXPECT_EQ(e.x, c.x) << c.sx;
    EXPECT_EQ(e.y, c.y) << c.sy;
  }
  // Just past the window's last block: off the window, told once as a move outside.
  headless::ScreenMouseMove(28, 45);
  display::Event e;
  ASSERT_TRUE(d->WaitEvent(e, static_cast<int64_t>(d->NowMs())));
  EXPECT_EQ(e.window, 0);
  EXPECT_EQ(e.x, 14);
}

TEST_F(HeadlessScaleTest, CursorOnTheScreenIsScaledWithItsHotSpot) {
  display::Image arrow = HandSized(0xFF000000u);
  d->SetCursor(&arrow, display::SystemCursor::Arrow);
  display::Image shown;
  ASSERT_TRUE(headless::ScreenCursor(&shown));
  EXPECT_EQ(shown.width, 32);  // 1 until a test asks
  headless::SetScale(3);
  ASSERT_TRUE(headless::ScreenCursor(&shown));
  EXPECT_EQ(shown.width, 96);
  EXPECT_EQ(shown.hotX, 15);
  EXPECT_EQ(shown.hotY, 3);
  display::Image asked;
  ASSERT_TRUE(headless::CursorImage(&asked));
  EXPECT_EQ(asked.width, 32);  // what the program set stays as it was
  d->SetCursor(nullptr, display::SystemCursor::Wait);
  EXPECT_FALSE(headless::ScreenCursor(&shown));
}

}  // namespace
