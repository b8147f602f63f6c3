// Input: the mouse to the capture or the window under the pointer, hit testing, double
// clicks, cursors, keys to the focus; capture, focus and activation.
#include <functional>

#include "Fixture.h"

namespace usertest {
namespace {

using InputTest = UserTest;

const char* const kHandClass = "UserTestHand";

void RegisterHandClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = UserTest::Proc;
  wc.hCursor = gdi::SystemCursor(IDC_HAND);
  wc.lpszClassName = kHandClass;
  ASSERT_NE(RegisterClassA(&wc), 0);
  done = true;
}

TEST_F(InputTest, CaptureChangesAreToldToTheWindowThatLosesIt) {
  HWND top = Top(0, 0, 200, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND b = Child(top, 100, 0, 100, 100);
  Pump();
  Clear();
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(GetCapture(), a);
  EXPECT_TRUE(headless::MouseCaptured());
  EXPECT_TRUE(Log({WM_CAPTURECHANGED}).empty()) << "nobody lost it";

  // Another window takes it.
  EXPECT_EQ(SetCapture(b), a);
  std::vector<Logged> changes = Log({WM_CAPTURECHANGED});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].hwnd, a);
  EXPECT_EQ(changes[0].lParam, reinterpret_cast<LPARAM>(b));

  // Released.
  Clear();
  EXPECT_TRUE(ReleaseCapture());
  changes = Log({WM_CAPTURECHANGED});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].hwnd, b);
  EXPECT_EQ(changes[0].lParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(headless::MouseCaptured());

  // Released by its window's destruction.
  SetCapture(a);
  Clear();
  DestroyWindow(a);
  EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, TheCaptureGetsTheMouseEverywhereInItsOwnCoordinates) {
  HWND top = Top(10, 10, 200, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND b = Child(top, 100, 0, 100, 100);
  Pump();
  SetCapture(a);
  Clear();
  headless::MouseMove(160, 50);  // over b
  Pump();
  std::vector<Logged> moves = Log({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, a);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(150, 40));
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
  EXPECT_EQ(Count(a, WM_SETCURSOR), 0) << "no cursor question while the mouse is captured";
  ReleaseCapture();
  Clear();
  headless::MouseMove(161, 50);
  Pump();
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 1);
}

TEST_F(InputTest, FocusMessagesNameTheOtherWindow) {
  HWND top = Top(0, 0, 200, 100);
  HWND a = Child(top, 0, 0, 10, 10);
  HWND b = Child(top, 20, 0, 10, 10);
  Pump();
  EXPECT_EQ(GetFocus(), top) << "activation gives the focus to the window";
  Clear();
  EXPECT_EQ(SetFocus(a), top);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(SetFocus(b), b);
  std::vector<std::pair<HWND, UINT>> got;
  std::vector<WPARAM> other;
  for (const Logged& l : Log({WM_SETFOCUS, WM_KILLFOCUS})) {
    got.push_back({l.hwnd, l.msg});
    other.push_back(l.wParam);
  }
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                     {top, WM_KILLFOCUS}, {a, WM_SETFOCUS}, {a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
  EXPECT_EQ(other, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(a), reinterpret_cast<WPARAM>(top),
                                        reinterpret_cast<WPARAM>(b), reinterpret_cast<WPARAM>(a)}));
  Clear();
  EXPECT_EQ(SetFocus(nullptr), b);
  EXPECT_EQ(GetFocus(), nullptr);
  ASSERT_EQ(Log({WM_KILLFOCUS}).size(), 1u);
  EXPECT_EQ(Log({WM_KILLFOCUS})[0].wParam, 0u);

  // Disabling the focus window takes the focus away.
  SetFocus(a);
  EnableWindow(a, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, KeysGoToTheFocusAndBecomeCharacters) {
  HWND top = Top(0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);  // the desktop focuses it
  HWND a = Child(top, 0, 0, 10, 10);
  Pump();
  SetFocus(a);
  Clear();
  headless::Key('A');
  headless::Key('A', display::kModShift);
  headless::Key(VK_RETURN);
  headless::Key(VK_F4, display::kModAlt);
  Pump();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Logged& l : Log({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR}))
    if (l.hwnd == a) got.push_back({l.msg, l.wParam});
  // The display sends a modifier with the keys it modifies; Alt+F4 closes the window through
  // its default handling, so nothing follows it.
  std::vector<std::pair<UINT, WPARAM>> want{
      {WM_KEYDOWN, 'A'},       {WM_CHAR, 'a'},  {WM_KEYUP, 'A'},        {WM_KEYDOWN, 'A'},     {WM_CHAR, 'A'},
      {WM_KEYUP, 'A'},         {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYUP, VK_RETURN}, {WM_SYSKEYDOWN, VK_F4}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, KeyStateFollowsTheInputRead) {
  HWND top = Top(0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  Pump();
  headless::KeyDown('Q');
  Pump();
  EXPECT_LT(GetKeyState('Q'), 0);
  EXPECT_LT(GetAsyncKeyState('Q'), 0);
  headless::KeyUp('Q');
  Pump();
  EXPECT_GE(GetKeyState('Q'), 0);
  EXPECT_EQ(GetKeyState('Q') & 1, 1) << "toggled by the one press";
  (void)top;
}

TEST_F(InputTest, ActivationFollowsTheDesktopAndIsNoneWhileAnotherProgramIsInFront) {
  HWND top = Top(0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  SetWindowTextA(top, "front");
  int id = DisplayIdOf(top);
  Pump();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetForegroundWindow(), top);
  Clear();
  headless::SetFocusedWindow(0);
  Pump();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  std::vector<Logged> act = Log({WM_ACTIVATE, WM_ACTIVATEAPP});
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].msg, static_cast<UINT>(WM_ACTIVATE));
  EXPECT_EQ(LOWORD(act[0].wParam), WA_INACTIVE);
  EXPECT_EQ(act[1].msg, static_cast<UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(act[1].wParam, static_cast<WPARAM>(FALSE));
  Clear();
  headless::SetFocusedWindow(id);
  Pump();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(Msgs({WM_ACTIVATEAPP, WM_ACTIVATE}), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
}

TEST_F(InputTest, ActiveWindowMovesToTheOwnerWhenTheActiveOneGoes) {
  HWND owner = Top(0, 0, 200, 200, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  HWND popup = Top(20, 20, 50, 50, WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr, owner);
  Pump();
  EXPECT_EQ(GetActiveWindow(), popup);
  Clear();
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  std::vector<Logged> act = Log({WM_ACTIVATE});
  ASSERT_FALSE(act.empty());
  EXPECT_EQ(act.back().hwnd, owner);
  EXPECT_EQ(LOWORD(act.back().wParam), WA_ACTIVE);
}

TEST_F(InputTest, ClickingAPopupActivatesItUnlessItSaysNo) {
  HWND a = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND b = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND c = Top(400, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  SetActiveWindow(a);
  Pump();
  ASSERT_EQ(GetActiveWindow(), a);
  behaviour[c] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_MOUSEACTIVATE) return false;
    *r = MA_NOACTIVATE;
    return true;
  };
  Clear();
  headless::Click(450, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Count(c, WM_LBUTTONDOWN), 1);
  headless::Click(250, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  std::vector<Logged> act = Log({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
  std::vector<std::pair<HWND, UINT>> got;
  for (const Logged& l : act)
    if (l.hwnd == b) got.push_back({l.hwnd, l.msg});
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{b, WM_MOUSEACTIVATE}, {b, WM_ACTIVATE}, {b, WM_LBUTTONDOWN}}));
  for (const Logged& l : act)
    if (l.hwnd == b && l.msg == WM_ACTIVATE) {
      EXPECT_EQ(LOWORD(l.wParam), WA_CLICKACTIVE);
    }
}

TEST_F(InputTest, APressOnAWindowDisabledByItsPopupBringsThePopupForward) {
  HWND owner = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND popup = Top(100, 100, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, owner);
  HWND other = Top(400, 0, 50, 50, WS_POPUP | WS_VISIBLE);
  EnableWindow(owner, FALSE);
  Pump();
  ASSERT_EQ(GetActiveWindow(), other);
  Clear();
  headless::Click(10, 10);
  Pump();
  EXPECT_EQ(Count(owner, WM_LBUTTONDOWN) + Count(owner, WM_MOUSEACTIVATE), 0) << "a disabled window gets no input";
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetTopWindow(nullptr), popup);
}

TEST_F(InputTest, HitTestingPassesThroughTransparentWindows) {
  HWND top = Top(0, 0, 200, 200);
  HWND over = Child(top, 10, 10, 50, 50);   // first created: above
  HWND under = Child(top, 0, 0, 80, 80);
  bool transparent = true;
  behaviour[over] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST || !transparent) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), under);
  EXPECT_EQ(WindowFromPoint(POINT{90, 90}), top);
  EXPECT_EQ(WindowFromPoint(POINT{500, 500}), GetDesktopWindow()) << "none of our windows there";
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{20, 20}), over) << "no hit test for the immediate child";
  Clear();
  headless::Click(20, 20);
  Pump();
  EXPECT_EQ(Count(under, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(over, WM_LBUTTONDOWN), 0);
  transparent = false;
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), over);
}

TEST_F(InputTest, HiddenAndDisabledWindowsGetNoMouseInput) {
  struct Case {
    const char* name;
    bool hide;
    bool disable;
  };
  for (const Case& c : {Case{"hidden", true, false}, Case{"disabled", false, true}}) {
    HWND top = Top(0, 0, 200, 200);
    HWND child = Child(top, 10, 10, 50, 50);
    if (c.hide) ShowWindow(child, SW_HIDE);
    if (c.disable) EnableWindow(child, FALSE);
    Pump();
    Clear();
    headless::Click(20, 20);
    Pump();
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN) + Count(child, WM_MOUSEMOVE) + Count(child, WM_LBUTTONUP), 0) << c.name;
    EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 1) << c.name << ": the window beneath gets it";
    EXPECT_EQ(WindowFromPoint(POINT{20, 20}), c.hide ? top : child) << c.name;
    DestroyWindow(top);
  }
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    const char* cls;
    std::vector<UINT> presses;
  };
  const Case cases[] = {
      {UserTest::kClass, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
      {UserTest::kPlainClass, {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
  };
  for (const Case& c : cases) {
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, c.cls);
    Pump();
    Clear();
    headless::Click(10, 10);
    headless::Advance(100);
    headless::Click(11, 11);  // within the time and the distance
    headless::Click(11, 11);  // a third press starts again
    Pump();
    EXPECT_EQ(Msgs({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), c.presses) << c.cls;
    DestroyWindow(top);
  }
  HWND top = Top(0, 0, 100, 100);
  Pump();
  Clear();
  headless::Click(10, 10);
  headless::Advance(501);
  headless::Click(10, 10);  // too late
  headless::Advance(100);
  headless::Click(30, 10);  // too far
  Pump();
  EXPECT_EQ(Msgs({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  (void)top;
}

TEST_F(InputTest, MouseMessagesCarryButtonsAndClientCoordinates) {
  HWND top = Top(50, 60, 200, 200);
  HWND child = Child(top, 10, 10, 100, 100);
  Pump();
  Clear();
  headless::MouseMove(70, 80);
  headless::MouseDown(1);
  headless::MouseMove(75, 85);
  headless::MouseUp(1);
  Pump();
  std::vector<Logged> got = Log({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].wParam, 0u);
  EXPECT_EQ(got[0].lParam, MAKELPARAM(10, 10));
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(got[2].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON)) << "moving with the button held";
  EXPECT_EQ(got[2].lParam, MAKELPARAM(15, 15));
  EXPECT_EQ(got[3].wParam & MK_LBUTTON, 0u) << "released";
  for (const Logged& l : got) EXPECT_EQ(l.hwnd, child);
}

TEST_F(InputTest, SetCursorComesFirstAsksTheParentAndSetsTheClassCursor) {
  RegisterHandClass();
  HWND top = Top(0, 0, 200, 200);
  HWND hand = Child(top, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE, 0, kHandClass);
  Pump();
  Clear();
  headless::MouseMove(20, 20);
  Pump();
  std::vector<Logged> got = Log({WM_SETCURSOR, WM_MOUSEMOVE});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].hwnd, hand);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_SETCURSOR));
  EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(hand));
  EXPECT_EQ(got[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(got[1].hwnd, top) << "the default handling asks the parent first";
  EXPECT_EQ(got[1].wParam, reinterpret_cast<WPARAM>(hand));
  EXPECT_EQ(got[2].msg, static_cast<UINT>(WM_MOUSEMOVE));
  display::SystemCursor which = display::SystemCursor::Arrow;
  ASSERT_TRUE(headless::CursorIsSystem(&which));
  EXPECT_EQ(which, display::SystemCursor::Hand);
  EXPECT_EQ(GetCursor(), gdi::SystemCursor(IDC_HAND));

  // A parent that answers TRUE decides the cursor.
  behaviour[top] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_SETCURSOR) return false;
    SetCursor(gdi::SystemCursor(IDC_WAIT));
    *r = TRUE;
    return true;
  };
  headless::MouseMove(21, 20);
  Pump();
  ASSERT_TRUE(headless::CursorIsSystem(&which));
  EXPECT_EQ(which, display::SystemCursor::Wait);
  behaviour.erase(top);
  headless::MouseMove(100, 100);  // over the parent: its class has no cursor, so the arrow
  Pump();
  ASSERT_TRUE(headless::CursorIsSystem(&which));
  EXPECT_EQ(which, display::SystemCursor::Arrow);
}

TEST_F(InputTest, CursorFunctions) {
  EXPECT_EQ(GetCursor(), gdi::SystemCursor(IDC_ARROW)) << "the arrow until another is set";
  HCURSOR wait = gdi::SystemCursor(IDC_WAIT);
  HCURSOR old = SetCursor(wait);
  EXPECT_EQ(old, gdi::SystemCursor(IDC_ARROW));
  EXPECT_EQ(SetCursor(old), wait);
  EXPECT_TRUE(SetCursorPos(33, 44));
  POINT p;
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 33);
  EXPECT_EQ(p.y, 44);
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GT(work.right, work.left);
  EXPECT_LE(work.right, 800);
}

// The capture takes no grab from other programs: the move that takes the pointer off all of
// our windows still reaches the capturing window, its point belongs to the desktop window, and
// nothing more comes until the pointer is back.
TEST_F(InputTest, TheCaptureHearsThePointerLeaveAndThePointOutsideIsTheDesktops) {
  HWND top = Top(10, 10, 200, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  Pump();
  headless::MouseMove(50, 50);
  Pump();
  // With no button held, the capture hears nothing of the pointer over the desktop
  // (SetCapture: there only while a button is down).
  SetCapture(a);
  Clear();
  headless::MouseMove(400, 300);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSEMOVE), 0);
  EXPECT_EQ(WindowFromPoint(POINT{400, 300}), GetDesktopWindow());
  ReleaseCapture();
  // A press on our window, dragged away: the moves are the capture's, their points the desktop's.
  headless::MouseMove(50, 50);
  headless::MouseDown(1);
  Pump();
  SetCapture(a);
  Clear();
  headless::MouseMove(400, 300);
  headless::MouseMove(410, 310);
  Pump();
  std::vector<Logged> moves = Log({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].hwnd, a);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(390, 290));
  EXPECT_EQ(WindowFromPoint(POINT{400, 300}), GetDesktopWindow());
  DWORD pos = GetMessagePos();
  EXPECT_EQ(WindowFromPoint(POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}), GetDesktopWindow());
  headless::MouseUp(1);
  Pump();
  ReleaseCapture();
  Clear();
  headless::MouseMove(60, 60);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSEMOVE), 1) << "back over our window";
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), a);

  // Onto another program's window that lies over ours: the point is inside our window, but
  // while the pointer is there it is not ours.
  SetCapture(a);
  Clear();
  headless::MouseMoveOntoOtherProgram(70, 70);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSEMOVE), 0) << "another program's window, no button held";
  EXPECT_EQ(WindowFromPoint(POINT{70, 70}), GetDesktopWindow());
  EXPECT_EQ(WindowFromPoint(POINT{71, 70}), a) << "only the pointer's own position";
  ReleaseCapture();
}

// What the desktop stacks on top is on top: after it raises a window by itself, hit testing
// and clicks follow its order, and tooltips keep their place above.
TEST_F(InputTest, TheDesktopsStackingIsOurs) {
  HWND back = Top(0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND front = Top(100, 100, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND tip = Top(500, 500, 50, 20, WS_POPUP | WS_VISIBLE, nullptr, front);
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowTextA(back, "back");
  SetWindowTextA(front, "front");
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), front);
  headless::RaiseByDesktop(DisplayIdOf(back));
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), back);
  EXPECT_EQ(GetTopWindow(nullptr), tip);
  Clear();
  headless::Click(150, 150);
  Pump();
  EXPECT_EQ(Count(back, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(front, WM_LBUTTONDOWN), 0);
}

// A capture ends where its window can no longer have the mouse: when another program comes
// to the front, and when the window or one of its parents is hidden. Each time the window
// hears WM_CAPTURECHANGED, and the display lets the pointer go.
TEST_F(InputTest, TheCaptureEndsWhenTheProgramLosesTheFrontOrItsWindowIsHidden) {
  HWND top = Top(0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  HWND child = Child(top, 10, 10, 50, 50);
  const int id = DisplayIdOf(top);
  Pump();
  struct Case {
    const char* what;
    HWND capturer;
    std::function<void()> act;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"another program in front", child, [] { headless::SetFocusedWindow(0); },
       [id] { headless::SetFocusedWindow(id); }},
      {"the window hidden", child, [child] { ShowWindow(child, SW_HIDE); }, [child] { ShowWindow(child, SW_SHOW); }},
      {"its parent hidden", child, [top] { ShowWindow(top, SW_HIDE); }, [top] { ShowWindow(top, SW_SHOW); }},
      {"the top-level hidden", top, [top] { ShowWindow(top, SW_HIDE); }, [top] { ShowWindow(top, SW_SHOW); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCapture(c.capturer);
    Pump();
    Clear();
    c.act();
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::MouseCaptured());
    EXPECT_EQ(Count(c.capturer, WM_CAPTURECHANGED), 1);
    c.undo();
    Pump();
  }
  // Hiding another window leaves the capture alone.
  HWND other = Child(top, 100, 10, 50, 50);
  SetCapture(child);
  Clear();
  ShowWindow(other, SW_HIDE);
  EXPECT_EQ(GetCapture(), child);
  EXPECT_EQ(Count(child, WM_CAPTURECHANGED), 0);
  ReleaseCapture();
}

// A press can reach the program while another one is in front: the desktop gives no focus for
// a press while another mouse button is held down. The press brings the program forward, as a
// click does, before the window acts on it: it is active and its window has the focus.
TEST_F(InputTest, APressWhileAnotherProgramIsInFrontBringsTheProgramForward) {
  HWND top = Top(0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  const int id = DisplayIdOf(top);
  Pump();
  headless::MouseMove(50, 50);
  headless::MouseDown(3);  // the right button goes down on our window and stays down
  Pump();
  headless::SetFocusedWindow(0);
  Pump();
  ASSERT_EQ(GetActiveWindow(), nullptr);
  Clear();
  headless::MouseDown(1);
  Pump();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(headless::FocusedWindow(), id) << "the desktop is asked to put the window in front";
  std::vector<UINT> order = Msgs({WM_ACTIVATEAPP, WM_ACTIVATE, WM_LBUTTONDOWN});
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), static_cast<UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(order.back(), static_cast<UINT>(WM_LBUTTONDOWN)) << "activated before the press is handled";
  headless::MouseUp(1);
  headless::MouseUp(3);
  Pump();
}

// Leave tracking: TrackMouseEvent with TME_LEAVE, TME_CANCEL and TME_QUERY.

BOOL Track(HWND h, DWORD flags) {
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof(t);
  t.dwFlags = flags;
  t.hwndTrack = h;
  return TrackMouseEvent(&t);
}

// The window tracked now (TME_QUERY), or null.
HWND Tracked() {
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof(t);
  t.dwFlags = TME_QUERY;
  t.hwndTrack = nullptr;
  EXPECT_TRUE(TrackMouseEvent(&t));
  EXPECT_EQ(t.dwFlags, t.hwndTrack ? static_cast<DWORD>(TME_LEAVE) : 0u);
  return t.hwndTrack;
}

// Wherever the pointer goes off the tracked window's client area, the window hears
// WM_MOUSELEAVE once (both parameters 0) and the tracking ends; moves inside it tell nothing.
TEST_F(InputTest, TheTrackedWindowHearsOnceThatThePointerLeftItsClientArea) {
  HWND top = Top(10, 10, 300, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND inner = Child(a, 60, 60, 20, 20);
  HWND b = Child(top, 150, 0, 100, 100);
  Pump();
  struct Case {
    const char* where;
    std::function<void()> go;
  };
  const Case cases[] = {
      {"another of our windows", [] { headless::MouseMove(200, 50); }},
      {"a child of the tracked window", [] { headless::MouseMove(80, 80); }},
      {"the parent around it", [] { headless::MouseMove(130, 50); }},
      {"away from all of our windows", [] { headless::MouseMove(500, 400); }},
      {"another program's window lying over it", [] { headless::MouseMoveOntoOtherProgram(40, 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    headless::MouseMove(30, 30);
    Pump();
    ASSERT_TRUE(Track(a, TME_LEAVE));
    EXPECT_EQ(Tracked(), a);
    Clear();
    headless::MouseMove(35, 35);
    Pump();
    EXPECT_TRUE(Log({WM_MOUSELEAVE}).empty()) << "still inside";
    c.go();
    Pump();
    std::vector<Logged> leaves = Log({WM_MOUSELEAVE});
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].hwnd, a);
    EXPECT_EQ(leaves[0].wParam, 0u);
    EXPECT_EQ(leaves[0].lParam, 0);
    EXPECT_EQ(Tracked(), nullptr);
    headless::MouseMove(31, 31);
    headless::MouseMove(210, 50);
    Pump();
    EXPECT_EQ(Log({WM_MOUSELEAVE}).size(), 1u) << "one notification for one request";
  }
  EXPECT_EQ(Count(b, WM_MOUSELEAVE) + Count(inner, WM_MOUSELEAVE) + Count(top, WM_MOUSELEAVE), 0);
}

// A request while the pointer is not over the window's client area is answered at once, with
// no tracking kept.
TEST_F(InputTest, TrackingAWindowThePointerIsNotOverTellsTheLeaveAtOnce) {
  HWND top = Top(10, 10, 300, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  Child(top, 150, 0, 100, 100);
  Pump();
  const POINT elsewhere[] = {{200, 50}, {500, 400}};
  for (POINT p : elsewhere) {
    SCOPED_TRACE(p.x);
    headless::MouseMove(p.x, p.y);
    Pump();
    Clear();
    EXPECT_TRUE(Track(a, TME_LEAVE));
    EXPECT_EQ(Tracked(), nullptr);
    Pump();
    EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1);
  }
}

TEST_F(InputTest, TrackingIsCancelledAndQueried) {
  HWND top = Top(10, 10, 300, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND b = Child(top, 150, 0, 100, 100);
  Pump();
  headless::MouseMove(30, 30);
  Pump();
  ASSERT_TRUE(Track(a, TME_LEAVE));
  EXPECT_TRUE(Track(b, TME_CANCEL | TME_LEAVE)) << "another window's cancel";
  EXPECT_EQ(Tracked(), a);
  EXPECT_TRUE(Track(a, TME_CANCEL | TME_LEAVE));
  EXPECT_EQ(Tracked(), nullptr);
  Clear();
  headless::MouseMove(200, 50);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 0);

  // A tracked window that goes is forgotten.
  headless::MouseMove(30, 30);
  Pump();
  ASSERT_TRUE(Track(a, TME_LEAVE));
  DestroyWindow(a);
  EXPECT_EQ(Tracked(), nullptr);
  headless::MouseMove(200, 50);
  Pump();
  EXPECT_TRUE(Log({WM_MOUSELEAVE}).empty());
}

TEST_F(InputTest, ATrackingRequestThatCannotBeMadeFails) {
  HWND top = Top(10, 10, 300, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND gone = Child(top, 150, 0, 100, 100);
  DestroyWindow(gone);
  Pump();
  headless::MouseMove(30, 30);
  Pump();
  struct Case {
    const char* what;
    DWORD size;
    DWORD flags;
    HWND window;
    DWORD error;
  };
  const DWORD size = sizeof(TRACKMOUSEEVENT);
  const Case cases[] = {
      {"a wrong size", size - 1, TME_LEAVE, a, ERROR_INVALID_PARAMETER},
      {"a stale window", size, TME_LEAVE, gone, ERROR_INVALID_WINDOW_HANDLE},
      {"no window", size, TME_LEAVE, nullptr, ERROR_INVALID_WINDOW_HANDLE},
      {"hover tracking", size, TME_HOVER, a, ERROR_INVALID_FLAGS},
      {"non-client tracking", size, TME_LEAVE | TME_NONCLIENT, a, ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRACKMOUSEEVENT t{};
    t.cbSize = c.size;
    t.dwFlags = c.flags;
    t.hwndTrack = c.window;
    SetLastError(0);
    EXPECT_FALSE(TrackMouseEvent(&t));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(Tracked(), nullptr);
  }
  SetLastError(0);
  EXPECT_FALSE(TrackMouseEvent(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  Clear();
  Pump();
  EXPECT_TRUE(Log({WM_MOUSELEAVE}).empty());
}

// The leave follows the window the mouse input goes to. A tracked window holding the capture
// gets the moves over all of our windows, and everywhere while a button is down: it is not
// left then. With no button down, a pointer away from our windows is beyond the capture's
// reach: the window is left, and hears the move it still gets before the leave. A capture
// held by another window takes the mouse from the tracked one.
TEST_F(InputTest, TheCaptureKeepsTheLeaveAwayOnlyWhereItGetsTheMouse) {
  HWND top = Top(10, 10, 300, 100);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND b = Child(top, 150, 0, 100, 100);
  Pump();
  auto start = [&] {
    headless::MouseMove(30, 30);
    Pump();
    SetCapture(a);
    ASSERT_TRUE(Track(a, TME_LEAVE));
    Clear();
  };

  // Over another of our windows: the moves are the capture's.
  start();
  headless::MouseMove(200, 50);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSEMOVE), 1);
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 0);
  EXPECT_EQ(Tracked(), a);
  // Away from our windows with no button down: no move there, only the leave.
  headless::MouseMove(500, 400);
  Pump();
  EXPECT_EQ(MsgsOf(a, {WM_MOUSEMOVE, WM_MOUSELEAVE}), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSELEAVE}));
  ReleaseCapture();

  // A press dragged away from our windows: no leave until it is released there.
  start();
  headless::MouseDown(1);
  headless::MouseMove(500, 400);
  headless::MouseMove(510, 410);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSEMOVE), 2);
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 0);
  headless::MouseUp(1);
  Pump();
  EXPECT_EQ(MsgsOf(a, {WM_LBUTTONUP, WM_MOUSELEAVE}), (std::vector<UINT>{WM_LBUTTONUP, WM_MOUSELEAVE}));
  ReleaseCapture();

  // Another window takes the capture: the next input is its, and the tracked window is left.
  start();
  SetCapture(b);
  headless::MouseMove(31, 31);
  Pump();
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 1);
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1);
  ReleaseCapture();
  // When that window asks for tracking itself, the window tracked before hears the leave at once.
  start();
  SetCapture(b);
  ASSERT_TRUE(Track(b, TME_LEAVE));
  EXPECT_EQ(Tracked(), b);
  Pump();
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1);
  ReleaseCapture();
}

}  // namespace
}  // namespace usertest
