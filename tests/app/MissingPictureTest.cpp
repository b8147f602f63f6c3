// A menu whose background picture cannot be loaded refuses its window: DoModal returns -1
// and nothing is shown or said.
#include <gtest/gtest.h>

#include "MenuApp.h"
#include "MenuDialog.h"
#include "Testing.h"
#include "display/Display.h"
#include "display/headless/Headless.h"

namespace {

TEST(MissingPictureTest, DoModalReturnsMinusOneWithNothingShown) {
  display::UseHeadless(1024, 768);
  int boxes = 0;
  platform_test::SetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) { return ++boxes, IDOK; });
  int idle = 0;
  headless::SetIdleHandler([&] { return ++idle, false; });
  const int windowsBefore = platform_test::LiveWindows();
  const int objectsBefore = platform_test::LiveGdiObjects();
  {
    CMenuDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
  }
  EXPECT_EQ(idle, 0) << "no loop ran";
  EXPECT_TRUE(headless::Windows().empty()) << "nothing was shown";
  EXPECT_EQ(boxes, 0) << "nothing was said";
  EXPECT_EQ(platform_test::LiveWindows(), windowsBefore);
  EXPECT_EQ(platform_test::LiveGdiObjects(), objectsBefore) << "the screen DC and the bitmap were released";

  // The program as a whole ends the same way.
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(boxes, 0);
  headless::SetIdleHandler(nullptr);
  platform_test::SetMessageBoxHook(nullptr);
}

}  // namespace
