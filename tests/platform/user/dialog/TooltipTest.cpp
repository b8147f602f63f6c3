// The tooltip: its tools and texts, and the tip that pops up after the initial delay when
// relayed mouse moves rest on a tool, and hides on leaving (relayed or not), on a click and
// by itself.
#include <cstring>

#include "Fixture.h"

namespace {

using namespace dlgtest;

// Each test gets a parent window and a tooltip owned by it. Info builds tool records on the
// parent, Text reads a tool's text back, and MoveTo moves the real pointer and relays the move to
// the tooltip.
class TooltipTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    parent = Parent(100, 100, 300, 200);
    // A WS_POPUP created with a parent becomes owned by it rather than a child, as
    // IsAnOwnedHiddenPopup checks.
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
  }
  // The default rectangle is in the parent's client coordinates. The point (20, 20) used by most
  // tests lies inside it; (100, 100) and (200, 150) lie outside.
  TOOLINFOA Info(UINT_PTR id, const char* text, RECT rect = RECT{10, 10, 60, 40}) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = parent;
    ti.uId = id;
    ti.rect = rect;
    // The const_cast is needed because lpszText is a non-const char* in TOOLINFOA.
    ti.lpszText = const_cast<char*>(text);
    return ti;
  }
  std::string Text(UINT_PTR id) {
    char buf[128] = "unchanged";
    TOOLINFOA ti = Info(id, nullptr);
    ti.lpszText = buf;
    // wParam carries the buffer's size, 128.
    SendMessageA(tip, TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&ti));
    return buf;
  }
  // Moves the pointer to a client point of the parent and relays the move.
  void MoveTo(int x, int y, UINT msg = WM_MOUSEMOVE) {
    POINT p{x, y};
    // headless::MouseMove and MSG::pt take screen coordinates, while lParam keeps the client ones.
    ClientToScreen(parent, &p);
    headless::MouseMove(p.x, p.y);
    // The pointer move is pumped before the relay, so both agree on where the pointer is.
    Pump();
    MSG m{};
    m.hwnd = parent;
    m.message = msg;
    m.lParam = MAKELPARAM(x, y);
    m.pt = p;
    // Without TTF_SUBCLASS, relayed messages are how the tooltip sees the pointer (see
    // OnlyRelayedMessagesCountWithoutSubclassing).
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  HWND parent = nullptr;
  HWND tip = nullptr;
};

TEST_F(TooltipTest, IsAnOwnedHiddenPopup) {
  EXPECT_TRUE(GetWindowLongA(tip, GWL_STYLE) & WS_POPUP);
  EXPECT_FALSE(GetWindowLongA(tip, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), parent);
  EXPECT_EQ(GetAncestor(tip, GA_ROOT), tip) << "a top-level window of its own";
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, ToolsAndTexts) {
  char text[] = "first";
  TOOLINFOA a = Info(1, text);
  EXPECT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a)));
  // Overwriting the caller's buffer after the add must not change what Text(1) returns.
  std::strcpy(text, "xxxxx");  // the tool keeps its own copy
  TOOLINFOA b = Info(2, "second");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(1), "first");
  EXPECT_EQ(Text(2), "second");
  TOOLINFOA u = Info(1, "http://www.example.com");
  SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&u));
  EXPECT_EQ(Text(1), "http://www.example.com");
  EXPECT_EQ(Text(99), "") << "an unknown tool has no text";
  TOOLINFOA d = Info(2, nullptr);
  SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&d));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFOA bad = Info(3, "x");
  bad.cbSize = 8;
  EXPECT_FALSE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&bad))) << "a record too small";
  EXPECT_FALSE(SendMessageA(tip, TTM_ADDTOOLA, 0, 0));
}

TEST_F(TooltipTest, PopsUpAfterTheInitialDelayBelowRightOfThePointer) {
  TOOLINFOA a = Info(1, "Hello there");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  MoveTo(20, 20);
  // The initial delay is 500 ms: after 499 ms the tip is still hidden, and the next 1 ms shows it.
  Advance(499);
  EXPECT_FALSE(IsWindowVisible(tip));
  Advance(1);
  ASSERT_TRUE(IsWindowVisible(tip));
  POINT cursor{20, 20};
  ClientToScreen(parent, &cursor);
  RECT r{};
  GetWindowRect(tip, &r);
  // The tip starts at or right of the pointer and strictly below it.
  EXPECT_GE(r.left, cursor.x);
  EXPECT_GT(r.top, cursor.y);
  EXPECT_GT(r.right - r.left, 20);
  EXPECT_GT(r.bottom - r.top, 8);
  EXPECT_EQ(GetActiveWindow(), parent) << "the tip takes no activation";

  Pump();
  UpdateWindow(tip);
  EXPECT_EQ(PixelOf(tip, 0, 0), 0u) << "black border";
  // The pixel two columns from the right edge on row 1 lies just inside the black border and shows
  // the info background.
  EXPECT_EQ(PixelOf(tip, r.right - r.left - 2, 1), Px(GetSysColor(COLOR_INFOBK)));

  MoveTo(100, 100);
  EXPECT_FALSE(IsWindowVisible(tip)) << "leaving the tool hides the tip";
}

// Moves the pointer to a screen point without relaying anything, as when the tool's window
// relays from its message loop and the pointer went to another window.
struct LeaveCase {
  const char* where;
  int x, y;  // in the parent's client area, or on the screen when `screen`
  bool screen;
};

TEST_F(TooltipTest, ThePointerLeavingUnrelayedHidesTheTipAndTheWatchStops) {
  // A child window over part of the tool's rectangle, and another top-level window.
  HWND child = CreateWindowExA(0, kParentClass, "child", WS_CHILD | WS_VISIBLE, 40, 20, 20, 20, parent, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  HWND other = Parent(600, 100, 200, 200);
  ASSERT_NE(other, nullptr);
  const LeaveCase cases[] = {
      {"elsewhere on the tool's window", 200, 150, false},
      {"over a child window inside the tool's rectangle", 45, 25, false},
      {"over another top-level window", 650, 150, true},
      {"over no window", 1000, 700, true},
  };
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  // The timer count after adding the tool and before any hover is the level that every case must
  // return to.
  const int idle = platform_test::LiveTimers();
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.where);
    MoveTo(20, 20);
    Advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    // (25, 30) lies on the tool but left of the child. After 500 + 1000 ms the tip is still below
    // its five-second lifetime.
    POINT p{25, 30};  // still on the tool, unrelayed: the tip stays
    ClientToScreen(parent, &p);
    headless::MouseMove(p.x, p.y);
    Advance(1000);
    ASSERT_TRUE(IsWindowVisible(tip));

    POINT away{c.x, c.y};
    // Screen cases are given in screen coordinates already.
    if (!c.screen) ClientToScreen(parent, &away);
    headless::MouseMove(away.x, away.y);
    Advance(100);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(platform_test::LiveTimers(), idle) << "nothing runs once the tip is down";
    // The relayed move leaves the tool, so the next case enters it again from outside.
    MoveTo(200, 150);
  }
}

// After a click or the automatic hiding the tool stays quiet while the pointer stays on it;
// once the pointer left, even unrelayed, coming back shows the tip again.
TEST_F(TooltipTest, AToolHiddenByAClickOrByTimeShowsAgainAfterAnUnrelayedLeave) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  const int idle = platform_test::LiveTimers();
  for (bool click : {true, false}) {
    SCOPED_TRACE(click ? "clicked away" : "timed out");
    MoveTo(20, 20);
    Advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    if (click) {
      // A relayed WM_LBUTTONDOWN stands for a click on the tool.
      MoveTo(20, 20, WM_LBUTTONDOWN);
    } else {
      // Added to the 500 ms of waiting already done, this reaches the five-second hide shown in
      // AClickHidesAndTheTipHidesByItself.
      Advance(5000);
    }
    ASSERT_FALSE(IsWindowVisible(tip));
    // A relayed move that stays on the tool does not start the tip again.
    MoveTo(22, 22);
    Advance(1000);
    EXPECT_FALSE(IsWindowVisible(tip)) << "quiet while the pointer stays";

    POINT away{200, 150};
    ClientToScreen(parent, &away);
    headless::MouseMove(away.x, away.y);
    Advance(100);
    EXPECT_EQ(platform_test::LiveTimers(), idle);
    MoveTo(20, 20);
    Advance(500);
    EXPECT_TRUE(IsWindowVisible(tip)) << "back on the tool";
    MoveTo(200, 150);
    EXPECT_FALSE(IsWindowVisible(tip));
  }
}

TEST_F(TooltipTest, StaysOnTheScreen) {
  // The parent is moved near the bottom right of the 1024 by 768 screen the bounds below assume,
  // so a tip placed below and right of the pointer must be pulled back.
  MoveWindow(parent, 900, 700, 120, 60, TRUE);
  TOOLINFOA a = Info(1, "A rather long tool tip text that needs room", RECT{0, 0, 120, 60});
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  // The tool covers the whole client area, and (110, 55) is near its bottom-right corner.
  MoveTo(110, 55);
  Advance(500);
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT r{};
  GetWindowRect(tip, &r);
  EXPECT_LE(r.right, 1024);
  EXPECT_LE(r.bottom, 768);
  EXPECT_GE(r.left, 0);
}

TEST_F(TooltipTest, AClickHidesAndTheTipHidesByItself) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  MoveTo(20, 20);
  Advance(500);
  ASSERT_TRUE(IsWindowVisible(tip));
  MoveTo(20, 20, WM_LBUTTONDOWN);
  EXPECT_FALSE(IsWindowVisible(tip));
  Advance(1000);
  EXPECT_FALSE(IsWindowVisible(tip)) << "not again while the pointer stays";

  MoveTo(200, 150);
  // Leaving through a relayed move and coming back starts the initial delay again.
  MoveTo(21, 21);
  Advance(500);
  ASSERT_TRUE(IsWindowVisible(tip));
  // Shown at 500 ms, the tip stays for 4999 ms more and goes on the next 1 ms: 5000 ms in all.
  Advance(4999);
  EXPECT_TRUE(IsWindowVisible(tip));
  Advance(1);
  EXPECT_FALSE(IsWindowVisible(tip)) << "gone after five seconds";
}

TEST_F(TooltipTest, PointerThatMovedAwayBeforeTheDelayShowsNothing) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  MoveTo(20, 20);
  POINT away{200, 150};
  ClientToScreen(parent, &away);
  // The unrelayed leave comes before the 500 ms delay ends, so nothing appears even at 600 ms.
  headless::MouseMove(away.x, away.y);  // not relayed
  Advance(600);
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, InactiveNeverShowsAndDelaysCanBeSet) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  MoveTo(20, 20);
  Advance(1000);
  EXPECT_FALSE(IsWindowVisible(tip));

  SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
  // The low word of lParam is the new initial delay, 50 ms.
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(50, 0));
  EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 50);
  MoveTo(22, 22);
  Advance(50);
  EXPECT_TRUE(IsWindowVisible(tip));
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  // Deactivating hides a tip that is already showing.
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, OnlyRelayedMessagesCountWithoutSubclassing) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  POINT p{20, 20};
  ClientToScreen(parent, &p);
  // The first tool has no TTF_SUBCLASS and nothing is relayed, so it never shows.
  headless::MouseMove(p.x, p.y);
  Advance(1000);
  EXPECT_FALSE(IsWindowVisible(tip));

  TOOLINFOA s = Info(2, "Sub");
  // With TTF_SUBCLASS the tooltip watches the parent's messages itself; (120, 120) lies in the
  // tool's 100..150 square.
  s.uFlags = TTF_SUBCLASS;
  s.rect = RECT{100, 100, 150, 150};
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&s));
  POINT q{120, 120};
  ClientToScreen(parent, &q);
  headless::MouseMove(q.x, q.y);
  Pump();
  Advance(500);
  EXPECT_TRUE(IsWindowVisible(tip)) << "a subclassed tool window relays by itself";
  // The tooltip goes while its subclass is on the parent; the parent must still handle a mouse
  // move afterwards.
  DestroyWindow(tip);
  headless::MouseMove(p.x, p.y);
  Pump();  // the tool window works on without the tooltip
  EXPECT_TRUE(IsWindow(parent));
}

TEST_F(TooltipTest, ToolRectangleCanMove) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  TOOLINFOA moved = Info(1, nullptr, RECT{200, 100, 250, 150});
  // The new rectangle replaces the old one, so (20, 20) no longer shows the tip and (210, 110)
  // does.
  SendMessageA(tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&moved));
  MoveTo(20, 20);
  Advance(600);
  EXPECT_FALSE(IsWindowVisible(tip));
  MoveTo(210, 110);
  Advance(600);
  EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, DestroyingReleasesEverything) {
  TOOLINFOA a = Info(1, "Hello");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&a));
  MoveTo(20, 20);
  Advance(500);
  DestroyWindow(tip);
  DestroyWindow(parent);
  // Windows and timers drop to zero, and GDI objects return to the fixture's m_gdiBefore count.
  EXPECT_EQ(platform_test::LiveWindows(), 0);
  EXPECT_EQ(platform_test::LiveTimers(), 0);
  EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
}

}  // namespace
