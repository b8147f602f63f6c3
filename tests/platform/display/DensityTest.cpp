// The desktop's density: which one the settings give, what is passed over and told, and that
// the display shows the program's pixels one to one at every density.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/Density.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

using display::density::DesktopDpi;
using display::density::OfDpiText;
using display::density::OfFactorText;
using display::density::OfResources;
using display::density::Verdict;

TEST(Density, SettingsGiveAnyDensityFromNinetySixUpFractionalOnesIncluded) {
  struct Case {
    const char* text;
    bool factor;  // a factor (WELCOME_SCALE, GDK_SCALE) or dots per inch (Xft.dpi)
    Verdict verdict;
    int dpi;
  } cases[] = {
      {"1", true, Verdict::Usable, 96},        {"1.25", true, Verdict::Usable, 120},
      {" 1.5 ", true, Verdict::Usable, 144},   {"1.75", true, Verdict::Usable, 168},
      {"2", true, Verdict::Usable, 192},       {"2.5", true, Verdict::Usable, 240},
      {"3", true, Verdict::Usable, 288},       {"5", true, Verdict::Usable, 480},
      {"0.5", true, Verdict::Usable, 96},      {"120", false, Verdict::Usable, 120},
      {"144", false, Verdict::Usable, 144},    {"143.6", false, Verdict::Usable, 144},
      {"168", false, Verdict::Usable, 168},    {"72", false, Verdict::Usable, 96},
      {"", true, Verdict::Unusable, 96},       {"abc", true, Verdict::Unusable, 96},
      {"2x", true, Verdict::Unusable, 96},     {"0", true, Verdict::Unusable, 96},
      {"-5", false, Verdict::Unusable, 96},    {"100000", false, Verdict::Unusable, 96},
      {"6", true, Verdict::Unusable, 96},      {"nan", false, Verdict::Unusable, 96},
      {"inf", true, Verdict::Unusable, 96},    {"1e308", true, Verdict::Unusable, 96},
  };
  for (const Case& c : cases) {
    display::density::Reading r = c.factor ? OfFactorText(c.text) : OfDpiText(c.text);
    EXPECT_EQ(r.verdict, c.verdict) << '"' << c.text << '"';
    if (c.verdict == Verdict::Usable) {
      EXPECT_EQ(r.dpi, c.dpi) << '"' << c.text << '"';
    }
  }
  EXPECT_EQ(OfFactorText(nullptr).verdict, Verdict::Absent);
}

TEST(Density, XftDpiIsReadFromTheResourceDatabase) {
  EXPECT_EQ(OfResources("Xft.dpi:\t192\n").dpi, 192);
  EXPECT_EQ(OfResources("Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n").dpi, 144);
  EXPECT_EQ(OfResources("Xft.dpi: 120").dpi, 120);             // no newline at the end
  EXPECT_EQ(OfResources("Xft.dpi:96\nXft.dpi:\t168\n").dpi, 168);  // the later one wins
  EXPECT_EQ(OfResources("Xft.dpix:\t192\n*dpi:\t192\n").verdict, Verdict::Absent);
  EXPECT_EQ(OfResources("").verdict, Verdict::Absent);
  EXPECT_EQ(OfResources(nullptr).verdict, Verdict::Absent);
  // Named, but empty or not a number: set and unusable.
  EXPECT_EQ(OfResources("Xft.dpi:\n").verdict, Verdict::Unusable);
  EXPECT_EQ(OfResources("Xft.dpi:\tbig\n").verdict, Verdict::Unusable);
}

// WELCOME_SCALE, then GDK_SCALE, then Xft.dpi; a setting that is set but unusable is passed
// over and told, and the next one speaks.
TEST(Density, OwnSettingFirstThenGdkScaleThenXftDpiAndWhatWasPassedOverIsTold) {
  struct Case {
    const char* welcomeScale;
    const char* gdkScale;
    const char* resources;
    int dpi;
    const char* told;  // a part of the line told, or null for none
  } cases[] = {
      {nullptr, nullptr, nullptr, 96, nullptr},
      {nullptr, nullptr, "Xft.dpi:\t144\n", 144, nullptr},
      {nullptr, "2", "Xft.dpi:\t144\n", 192, nullptr},
      {"1.25", "2", "Xft.dpi:\t144\n", 120, nullptr},
      {"1", "2", "Xft.dpi:\t144\n", 96, nullptr},
      {"abc", nullptr, "Xft.dpi:\t144\n", 144, "WELCOME_SCALE \"abc\" is not a usable density: drawing at 144 dpi"},
      {nullptr, "0", nullptr, 96, "GDK_SCALE \"0\""},
      {"-5", "", "Xft.dpi:\t100000\n", 96, "WELCOME_SCALE \"-5\" is not a usable density; GDK_SCALE \"\""},
      {nullptr, nullptr, "Xft.dpi:\t100000\n", 96, "Xft.dpi \"100000\" is not a usable density: drawing at 96 dpi"},
      {nullptr, nullptr, "Xft.dpi:\n", 96, "Xft.dpi \"\""},
  };
  for (const Case& c : cases) {
    std::string told = "left from before";
    EXPECT_EQ(DesktopDpi(c.welcomeScale, c.gdkScale, c.resources, &told), c.dpi);
    if (c.told) {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_EQ(told.find('\n'), std::string::npos);
    } else {
      EXPECT_EQ(told, "");
    }
  }
  EXPECT_EQ(DesktopDpi("3", nullptr, nullptr, nullptr), 288);  // no complaint asked for
}

// The server's resources are read (through a connection of their own) only when the
// environment decides nothing.
TEST(Density, ResourcesAreAskedForOnlyWhenTheEnvironmentIsSilent) {
  struct Case {
    const char* welcomeScale;
    const char* gdkScale;
    int dpi;
    bool asked;
  };
  for (Case c : {Case{"3", nullptr, 288, false}, Case{nullptr, "1.5", 144, false}, Case{"big", nullptr, 192, true},
                 Case{nullptr, nullptr, 192, true}}) {
    if (c.welcomeScale) setenv("WELCOME_SCALE", c.welcomeScale, 1);
    else unsetenv("WELCOME_SCALE");
    if (c.gdkScale) setenv("GDK_SCALE", c.gdkScale, 1);
    else unsetenv("GDK_SCALE");
    int calls = 0;
    int dpi = display::density::DpiFromEnvironment(
        [&] {
          ++calls;
          return std::string("Xft.dpi:\t192\n");
        },
        nullptr);
    EXPECT_EQ(dpi, c.dpi);
    EXPECT_EQ(calls, c.asked ? 1 : 0);
  }
  unsetenv("WELCOME_SCALE");
  unsetenv("GDK_SCALE");
  EXPECT_EQ(display::density::DpiFromEnvironment(nullptr, nullptr), 96);
}

class HeadlessDensityTest : public ::testing::Test {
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

// A dense desktop changes what the program lays out, not how the display shows it: the
// window's pixels are the screen's, one to one.
TEST_F(HeadlessDensityTest, TheScreenShowsTheProgramsPixelsOneToOneAtEveryDensity) {
  EXPECT_EQ(d->Dpi(), 96);
  for (int dpi : {96, 144, 192}) {
    headless::SetDpi(dpi);
    EXPECT_EQ(d->Dpi(), dpi);
    display::WindowOptions o;
    int id = d->CreateWindow(10, 20, 4, 3, "w", o);
    display::Surface* s = d->GetSurface(id);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) s->pixels[y * s->stride + x] = 0x00010000u * static_cast<uint32_t>(y * 4 + x + 1);
    d->Show(id, true);
    int sw = 0, sh = 0;
    d->GetScreenSize(sw, sh);
    EXPECT_EQ(sw, 100);
    EXPECT_EQ(sh, 80);
    for (int py = 0; py < 3; ++py)
      for (int px = 0; px < 4; ++px)
        EXPECT_EQ(headless::ScreenPixelAt(10 + px, 20 + py), headless::PixelAt(id, px, py)) << dpi;
    EXPECT_EQ(headless::ScreenPixelAt(14, 20), 0x003A6EA5u);  // the desktop just right of it
    d->DestroyWindow(id);
  }
  // The display takes densities from 96 to 480 only.
  headless::SetDpi(20);
  EXPECT_EQ(d->Dpi(), 96);
  headless::SetDpi(100000);
  EXPECT_EQ(d->Dpi(), 480);
}

}  // namespace
