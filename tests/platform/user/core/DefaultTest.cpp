// The default window procedure's answers, top-level z-order, reparenting, cursors and keyboard cues.
#include "Fixture.h"

namespace usertest {
namespace {

using DefaultTest = UserTest;

TEST_F(DefaultTest, ControlColourMessagesAnswerTheSystemColours) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  HDC hdc = GetDC(h);
  struct Case {
    UINT msg;
    int bk;
  };
  const Case cases[] = {{WM_CTLCOLORSTATIC, COLOR_3DFACE}, {WM_CTLCOLORBTN, COLOR_3DFACE},
                        {WM_CTLCOLORDLG, COLOR_3DFACE},    {WM_CTLCOLORMSGBOX, COLOR_3DFACE},
                        {WM_CTLCOLOREDIT, COLOR_WINDOW},   {WM_CTLCOLORLISTBOX, COLOR_WINDOW}};
  for (const Case& c : cases) {
    SetTextColor(hdc, RGB(1, 2, 3));
    SetBkColor(hdc, RGB(1, 2, 3));
    LRESULT brush = DefWindowProcA(h, c.msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(c.bk))) << c.msg;
    EXPECT_EQ(GetTextColor(hdc), GetSysColor(COLOR_WINDOWTEXT)) << c.msg;
    EXPECT_EQ(GetBkColor(hdc), GetSysColor(c.bk)) << c.msg;
  }
  ReleaseDC(h, hdc);
}

TEST_F(DefaultTest, SmallAnswers) {
  HWND h = Top(10, 10, 20, 20, WS_POPUP | WS_VISIBLE);
  HWND plain = Top(40, 10, 20, 20, WS_POPUP | WS_VISIBLE, kPlainClass);
  Pump();
  EXPECT_EQ(DefWindowProcA(h, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTCLIENT);
  EXPECT_EQ(DefWindowProcA(h, WM_NCHITTEST, 0, MAKELPARAM(5, 15)), HTNOWHERE);
  EXPECT_EQ(DefWindowProcA(h, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(DefWindowProcA(h, WM_QUERYDRAGICON, 0, 0), 0) << "the class has no icon";
  EXPECT_EQ(DefWindowProcA(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(h), 0), MA_ACTIVATE);
  EXPECT_EQ(DefWindowProcA(h, WM_COMMAND, 1, 0), 0);
  EXPECT_EQ(DefWindowProcA(h, WM_DRAWITEM, 1, 0), 0);
  HDC hdc = GetDC(h);
  EXPECT_EQ(DefWindowProcA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 1) << "a class brush";
  EXPECT_EQ(DefWindowProcA(h, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 1);
  ReleaseDC(h, hdc);
  hdc = GetDC(plain);
  EXPECT_EQ(DefWindowProcA(plain, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 0) << "no class brush";
  ReleaseDC(plain, hdc);
  EXPECT_EQ(DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set")), TRUE);
  char text[8];
  EXPECT_EQ(DefWindowProcA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(DefWindowProcA(h, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_EQ(DefWindowProcA(h, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(DefWindowProcA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5555)), WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(DefaultTest, EraseNowAndGetUpdateRectEraseBeforeThePaint) {
  HWND h = Top(0, 0, 50, 50, WS_POPUP | WS_VISIBLE);
  Pump();
  Clear();
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  EXPECT_EQ(Msgs({WM_ERASEBKGND, WM_PAINT}), std::vector<UINT>{WM_ERASEBKGND});
  Pump();
  EXPECT_EQ(Msgs({WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT})) << "erased once";
  Clear();
  InvalidateRect(h, nullptr, TRUE);
  RECT r;
  EXPECT_TRUE(GetUpdateRect(h, &r, TRUE));
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(Msgs({WM_ERASEBKGND}).size(), 1u);
  Pump();
  EXPECT_EQ(Msgs({WM_ERASEBKGND}).size(), 1u);
}

TEST_F(DefaultTest, TopLevelZOrderDecidesTheWindowUnderThePoint) {
  HWND first = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND second = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), second) << "the newest is on top";
  EXPECT_EQ(GetTopWindow(nullptr), second);
  BringWindowToTop(first);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  HWND topmost = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE);
  SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BringWindowToTop(second);
  EXPECT_EQ(GetTopWindow(nullptr), topmost) << "topmost windows stay above";
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), second);
  ShowWindow(second, SW_MINIMIZE);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), first) << "a minimised window is not under any point";
}

TEST_F(DefaultTest, ReparentingBetweenChildAndTopLevel) {
  HWND a = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND b = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND c = Child(a, 5, 5, 10, 10);
  EXPECT_EQ(SetParent(c, b), a);
  EXPECT_EQ(GetParent(c), b);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r.left, 205) << "the position is kept relative to the new parent";
  size_t shownBefore = headless::Windows().size();
  EXPECT_EQ(SetParent(c, nullptr), b);
  EXPECT_EQ(GetAncestor(c, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(headless::Windows().size(), shownBefore + 1) << "a top-level window has its display window";
  EXPECT_EQ(SetParent(c, a), GetDesktopWindow());
  EXPECT_EQ(headless::Windows().size(), shownBefore);
}

TEST_F(DefaultTest, CustomCursorsGoToTheDisplayAsTheirImage) {
  // A 2x2 cursor: a colour bitmap and an all-opaque mask.
  uint32_t colour[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  HBITMAP bits = CreateBitmap(2, 2, 1, 32, colour);
  uint16_t maskRows[2] = {0, 0};  // monochrome rows are word aligned; 0 is opaque
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskRows);
  ICONINFO ii{FALSE, 1, 1, mask, bits};
  HCURSOR cursor = CreateIconIndirect(&ii);
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  display::Image shown;
  ASSERT_TRUE(headless::CursorImage(&shown));
  EXPECT_EQ(shown.width, 2);
  EXPECT_EQ(shown.height, 2);
  EXPECT_EQ(shown.hotX, 1);
  SetCursor(gdi::SystemCursor(IDC_ARROW));
  EXPECT_FALSE(headless::CursorImage(&shown));
  DestroyCursor(cursor);
  DeleteObject(bits);
  DeleteObject(mask);
}


// The keyboard cues of a window tree: a child's request goes up to the top-level window,
// which updates itself and every window under it, and only when the state changes.
TEST_F(DefaultTest, ACueChangeAskedByAChildReachesTheWholeTreeOnceItChangesSomething) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 0, 0, 50, 50);
  HWND b = Child(a, 0, 0, 20, 20);
  HWND c = Child(top, 50, 50, 20, 20);
  const HWND all[] = {top, a, b, c};
  for (HWND h : all) EXPECT_EQ(SendMessageA(h, WM_QUERYUISTATE, 0, 0), 0) << "the cues show at first";

  struct Step {
    const char* what;
    WORD action, flags;
    LRESULT after;
    bool updates;  // whether the tree was told
  };
  const Step steps[] = {
      {"hide the focus", UIS_SET, UISF_HIDEFOCUS, UISF_HIDEFOCUS, true},
      {"hide it again", UIS_SET, UISF_HIDEFOCUS, UISF_HIDEFOCUS, false},
      {"hide the accelerators too", UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL, UISF_HIDEFOCUS | UISF_HIDEACCEL, true},
      {"show the focus", UIS_CLEAR, UISF_HIDEFOCUS, UISF_HIDEACCEL, true},
      {"an unknown action", 7, UISF_HIDEACCEL, UISF_HIDEACCEL, false},
      {"an unknown flag", UIS_CLEAR, UISF_HIDEACCEL | 0x10, UISF_HIDEACCEL, false},
      {"show everything", UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL, 0, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Clear();
    SendMessageA(b, WM_CHANGEUISTATE, MAKEWPARAM(step.action, step.flags), 0);
    EXPECT_EQ(Count(a, WM_CHANGEUISTATE), 1) << "passed up by the parent";
    EXPECT_EQ(Count(top, WM_CHANGEUISTATE), 1);
    for (HWND h : all) {
      EXPECT_EQ(SendMessageA(h, WM_QUERYUISTATE, 0, 0), step.after);
      EXPECT_EQ(Count(h, WM_UPDATEUISTATE), step.updates ? 1 : 0);
    }
  }
}

TEST_F(DefaultTest, AnUpdateChangesTheWindowAndItsChildrenNotItsParent) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 0, 0, 50, 50);
  HWND b = Child(a, 0, 0, 20, 20);
  SendMessageA(a, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(SendMessageA(top, WM_QUERYUISTATE, 0, 0), 0);
  EXPECT_EQ(SendMessageA(a, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS);
  EXPECT_EQ(SendMessageA(b, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS);
  HWND later = Child(a, 20, 20, 20, 20);
  EXPECT_EQ(SendMessageA(later, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS) << "a new child takes its parent's cues";
}

// UIS_INITIALIZE: the cues hide after the mouse (or before any input) and show after a key.
TEST_F(DefaultTest, InitializingTheCuesFollowsTheLastInput) {
  HWND top = Top(0, 0, 100, 100);
  HWND child = Child(top, 0, 0, 50, 50);
  headless::SetFocusedWindow(DisplayIdOf(top));  // the keys go to it
  SetFocus(top);
  Pump();
  const WPARAM initialize = MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL);
  struct Case {
    const char* what;
    std::function<void()> input;
    LRESULT after;
  };
  const Case cases[] = {
      {"no input yet", [] {}, UISF_HIDEFOCUS | UISF_HIDEACCEL},
      {"a key", [] { headless::Key(VK_SHIFT); }, 0},
      {"the mouse", [] { headless::MouseMove(10, 10); }, UISF_HIDEFOCUS | UISF_HIDEACCEL},
      {"a key again", [] { headless::Key('A'); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.input();
    Pump();
    SendMessageA(child, WM_CHANGEUISTATE, initialize, 0);
    EXPECT_EQ(SendMessageA(top, WM_QUERYUISTATE, 0, 0), c.after);
    EXPECT_EQ(SendMessageA(child, WM_QUERYUISTATE, 0, 0), c.after);
  }
}

}  // namespace
}  // namespace usertest
