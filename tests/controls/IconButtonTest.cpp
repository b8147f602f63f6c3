// CIconButton through real messages on the headless display: binding, the hover state
// machine, notifications, cursor, repaint arguments and the ownership of its handles.
#include <memory>
#include <set>
#include <string>

#include "ControlsTest.h"
#include "IconButton.h"

using namespace controls_test;

namespace {

constexpr int kRed40 = 101;
constexpr int kGreen40 = 102;
constexpr int kBlue40 = 103;
constexpr int kYellow64 = 104;
constexpr int kMagenta41 = 105;
constexpr int kCrossCursor = 201;
constexpr int kPlainButton = 1004;
constexpr int kSide = 44;

class IconButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    m_dialog.reset(new CTestDialog(kButtonDialog));
    m_dialog->listenTo = {WM_ICONBUTTON_PRESSED, WM_ICONBUTTON_RELEASED};
    for (int i = 0; i < 4; ++i) {
      m_dialog->Bind(1000 + i, m_buttons[i]);
    }
    ASSERT_TRUE(m_dialog->Open());
    m_dialog->ShowWindow(SW_SHOW);
    // Dressed as the menu dresses its buttons, at known pixel places.
    for (int i = 0; i < 4; ++i) {
      CIconButton& button = m_buttons[i];
      button.SetIcons(kRed40, kRed40, 0);
      button.SetFlatBorder(TRUE);
      button.SetTransparent(FALSE);
      button.SetCursorResource(-1);
      button.SetWindowText("");
      button.MoveWindow(10 + 60 * i, 10, kSide, kSide, TRUE);
    }
    Pump();
    m_dialog->heard.clear();
  }

  void TearDown() override {
    ControlsTest::TearDown();
  }

  HWND Dialog() { return m_dialog->GetSafeHwnd(); }
  HWND Button(int i) { return m_buttons[i].GetSafeHwnd(); }

  // The notifications and clicks the dialog heard, in order, as short names.
  std::vector<std::string> Story() {
    std::vector<std::string> story;
    for (const Heard& h : m_dialog->heard) {
      if (h.message == WM_ICONBUTTON_PRESSED) story.push_back("pressed");
      if (h.message == WM_ICONBUTTON_RELEASED) story.push_back("released");
      if (h.message == WM_COMMAND && HIWORD(h.wParam) == BN_CLICKED) story.push_back("clicked");
    }
    return story;
  }

  std::unique_ptr<CTestDialog> m_dialog;
  CIconButton m_buttons[4];
};

// ---------------------------------------------------------------------------------------
// Binding and defaults
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, BindingMakesPushButtonsOwnerDrawnAndKeepsTheDefaultFlag) {
  for (int i = 0; i < 4; ++i) {
    LONG style = ::GetWindowLongA(Button(i), GWL_STYLE);
    EXPECT_EQ(BS_OWNERDRAW, style & BS_TYPEMASK) << "button " << i;
  }
  EXPECT_FALSE(m_buttons[0].IsDefaultButton());
  EXPECT_TRUE(m_buttons[1].IsDefaultButton());  // DEFPUSHBUTTON in the template
  EXPECT_FALSE(m_buttons[2].IsDefaultButton());
}

TEST_F(IconButtonTest, ConstructorTakesTheSystemColoursOfTheMoment) {
  CIconButton fresh;
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), fresh.GetNormalBackColor());
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), fresh.GetHotBackColor());
  EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), fresh.GetNormalTextColor());
  EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), fresh.GetHotTextColor());
  EXPECT_FALSE(fresh.IsMouseOver());
  EXPECT_FALSE(fresh.IsDefaultButton());
  EXPECT_EQ(nullptr, fresh.GetHoverIcon());
  EXPECT_EQ(0, fresh.GetIconWidth());
}

// ---------------------------------------------------------------------------------------
// The hover state machine
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, EnteringLightsAndCapturesLeavingOverAnotherWindowDarkensAndReleases) {
  MoveTo(Dialog(), 300, 5);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());

  MoveTo(Button(0), 20, 20);
  EXPECT_TRUE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(Button(0), ::GetCapture());

  // Still over the button: nothing changes.
  MoveTo(Button(0), 30, 30);
  EXPECT_TRUE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(Button(0), ::GetCapture());

  // Over the dialog: the captured button hears the move, darkens and releases.
  MoveTo(Button(0), 50, 20);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(IconButtonTest, MovingStraightOntoANeighbourDarkensTheFirstThenLightsTheSecond) {
  MoveTo(Button(0), 20, 20);
  ASSERT_TRUE(m_buttons[0].IsMouseOver());

  // The first move over the neighbour still goes to the captured first button.
  MoveTo(Button(1), 20, 20);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_FALSE(m_buttons[1].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());

  MoveTo(Button(1), 21, 21);
  EXPECT_TRUE(m_buttons[1].IsMouseOver());
  EXPECT_EQ(Button(1), ::GetCapture());
}

TEST_F(IconButtonTest, AMoveWithTheLeftButtonHeldDoesNotLightARestingButton) {
  MoveTo(Dialog(), 300, 5);
  headless::MouseDown(1);
  Pump();
  MoveTo(Button(0), 20, 20);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_NE(Button(0), ::GetCapture());
  headless::MouseUp(1);
  Pump();
  // The release over the button reaches it; there was no press on it and no click.
  EXPECT_EQ((std::vector<std::string>{"released"}), Story());
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
}

TEST_F(IconButtonTest, PressDragOutAndReleaseDarkensAtOnceButStillHearsTheRelease) {
  MoveTo(Button(0), 20, 20);
  headless::MouseDown(1);
  Pump();
  EXPECT_TRUE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(Button(0), ::GetCapture());

  MoveTo(Button(0), 50, 20);  // out, over the dialog, the button still held
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(Button(0), ::GetCapture());  // the standard handling keeps the capture

  headless::MouseUp(1);
  Pump();
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());
  // The release reached the button, but outside it there is no click.
  EXPECT_EQ((std::vector<std::string>{"pressed", "released"}), Story());
}

TEST_F(IconButtonTest, AClickLeavesTheButtonLitAndTheNextMoveCapturesAgain) {
  MoveTo(Button(0), 20, 20);
  headless::MouseDown(1);
  Pump();
  headless::MouseUp(1);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"pressed", "released", "clicked"}), Story());
  EXPECT_TRUE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());

  MoveTo(Button(0), 21, 20);
  EXPECT_TRUE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(Button(0), ::GetCapture());
}

// The pointer goes off the lit button while no move reaches it, as on a system where the
// capture, taken without a mouse button down, hears nothing over another program's window.
// The move this platform still gives the capture is taken out of the queue unread; the
// leave notification alone must darken the button, repaint it and end the capture.
TEST_F(IconButtonTest, ALeaveWithNoMoveOutsideDarkensAndReleases) {
  struct Case {
    const char* where;
    void (*go)(POINT dialogPoint);
  };
  const Case cases[] = {
      {"the bare desktop", [](POINT) { headless::MouseMove(790, 590); }},
      {"another program's window over the dialog",
       [](POINT p) { headless::MouseMoveOntoOtherProgram(p.x, p.y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    MoveTo(Button(0), 20, 20);
    ASSERT_TRUE(m_buttons[0].IsMouseOver());
    ASSERT_EQ(Button(0), ::GetCapture());
    Pump();
    ::ValidateRect(Button(0), NULL);

    c.go(ScreenPoint(Dialog(), 300, 5));
    MSG move;
    while (::PeekMessageA(&move, Button(0), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
    RECT update;
    ASSERT_FALSE(::GetUpdateRect(Button(0), &update, FALSE));
    MSG leave;
    ASSERT_TRUE(::PeekMessageA(&leave, Button(0), WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE));
    ::DispatchMessageA(&leave);
    EXPECT_FALSE(m_buttons[0].IsMouseOver());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(::GetUpdateRect(Button(0), &update, FALSE)) << "repainted";
    Pump();
    EXPECT_FALSE(m_buttons[0].IsMouseOver()) << "nothing lights it again";
  }
}

// After a click the button stays lit without the capture (the standard handling let it go):
// when the pointer then leaves, no move reaches the button, the leave darkens it.
TEST_F(IconButtonTest, APointerLeavingAfterAClickDarkensTheButton) {
  struct Case {
    const char* where;
    int x, y;  // on the dialog's client area, or far off it
    bool onDialog;
  };
  const Case cases[] = {{"the dialog", 300, 5, true}, {"the bare desktop", 790, 590, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    AdvanceAndPump(1000);  // no double click with the case before
    m_dialog->heard.clear();
    MoveTo(Button(0), 20, 20);
    POINT p = ScreenPoint(Button(0), 20, 20);
    headless::Click(p.x, p.y);
    Pump();
    ASSERT_EQ((std::vector<std::string>{"pressed", "released", "clicked"}), Story());
    ASSERT_TRUE(m_buttons[0].IsMouseOver());
    ASSERT_EQ(nullptr, ::GetCapture());
    if (c.onDialog) {
      MoveTo(Dialog(), c.x, c.y);
    } else {
      headless::MouseMove(c.x, c.y);
      Pump();
    }
    EXPECT_FALSE(m_buttons[0].IsMouseOver());
    EXPECT_EQ(nullptr, ::GetCapture());
  }
}

// A leave that reaches the button during a press (the pointer dragged off it, no move read
// yet) keeps the press: the capture stays, and the release back on the button clicks.
TEST_F(IconButtonTest, ALeaveDuringAPressKeepsThePress) {
  MoveTo(Button(0), 20, 20);
  headless::MouseDown(1);
  Pump();
  ASSERT_EQ(Button(0), ::GetCapture());
  POINT out = ScreenPoint(Dialog(), 300, 5);
  headless::MouseMove(out.x, out.y);
  MSG move;
  while (::PeekMessageA(&move, Button(0), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
  }
  ::PostMessageA(Button(0), WM_MOUSELEAVE, 0, 0);
  Pump();
  EXPECT_EQ(Button(0), ::GetCapture());

  MoveTo(Button(0), 22, 22);
  headless::MouseUp(1);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"pressed", "released", "clicked"}), Story());
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(IconButtonTest, ACaptureTakenByAnotherWindowStaysWithIt) {
  MoveTo(Button(0), 20, 20);
  ASSERT_EQ(Button(0), ::GetCapture());
  Pump();
  ::ValidateRect(Button(0), NULL);
  ::SetCapture(Button(3));
  EXPECT_EQ(Button(3), ::GetCapture());
  EXPECT_TRUE(m_buttons[0].IsMouseOver());  // stays lit, repainted
  RECT update;
  EXPECT_TRUE(::GetUpdateRect(Button(0), &update, FALSE));
  ::ReleaseCapture();
}

TEST_F(IconButtonTest, WithoutAnActiveWindowNothingLights) {
  headless::SetFocusedWindow(0);  // another application is in front
  Pump();
  ASSERT_EQ(nullptr, ::GetActiveWindow());
  MoveTo(Button(0), 20, 20);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(IconButtonTest, ANonFlatButtonDoesNotTrackTheMouse) {
  m_buttons[0].SetFlat(FALSE, FALSE);
  MoveTo(Button(0), 20, 20);
  EXPECT_FALSE(m_buttons[0].IsMouseOver());
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(IconButtonTest, ADoubleClickSendsOnePressTwoReleasesAndGivesTwoClicks) {
  MoveTo(Button(0), 20, 20);
  POINT p = ScreenPoint(Button(0), 20, 20);
  headless::DoubleClick(p.x, p.y);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"pressed", "released", "clicked", "released", "clicked"}), Story());
}

TEST_F(IconButtonTest, NotificationsCarryTheSendingButtonAndComeBeforeTheClick) {
  MoveTo(Button(2), 20, 20);
  POINT p = ScreenPoint(Button(2), 20, 20);
  headless::Click(p.x, p.y);
  Pump();
  ASSERT_EQ((std::vector<std::string>{"pressed", "released", "clicked"}), Story());
  for (const Heard& h : m_dialog->heard) {
    if (h.message == WM_ICONBUTTON_PRESSED || h.message == WM_ICONBUTTON_RELEASED) {
      EXPECT_EQ((WPARAM)&m_buttons[2], h.wParam);
      EXPECT_EQ(0, h.lParam);
    } else if (h.message == WM_COMMAND && HIWORD(h.wParam) == BN_CLICKED) {
      EXPECT_EQ(1002, LOWORD(h.wParam));
    }
  }
}

TEST_F(IconButtonTest, LosingTheFocusWhileLitDarkensInFlatModeOnly) {
  ::SetFocus(Button(0));
  MoveTo(Button(0), 20, 20);
  ASSERT_TRUE(m_buttons[0].IsMouseOver());
  ::SetFocus(::GetDlgItem(Dialog(), kPlainButton));
  Pump();
  EXPECT_FALSE(m_buttons[0].IsMouseOver());

  // Lit in flat mode, then made non-flat: the loss of focus leaves it lit.
  // Button 0 kept the capture: the first move over button 1 releases it, the next lights 1.
  ::SetFocus(Button(1));
  MoveTo(Button(1), 20, 20);
  EXPECT_EQ(nullptr, ::GetCapture());
  MoveTo(Button(1), 21, 20);
  ASSERT_TRUE(m_buttons[1].IsMouseOver());
  m_buttons[1].SetFlat(FALSE, FALSE);
  ::SetFocus(::GetDlgItem(Dialog(), kPlainButton));
  Pump();
  EXPECT_TRUE(m_buttons[1].IsMouseOver());
}

// ---------------------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, TheButtonsCursorIsShownOverIt) {
  ASSERT_TRUE(m_buttons[0].SetCursorResource(kCrossCursor));
  ASSERT_NE(nullptr, m_buttons[0].GetCursorHandle());
  MoveTo(Button(0), 20, 20);
  EXPECT_EQ(m_buttons[0].GetCursorHandle(), ::GetCursor());
  display::SystemCursor system;
  EXPECT_FALSE(headless::CursorIsSystem(&system));
}

TEST_F(IconButtonTest, CursorMinusOneMeansNoneOfItsOwnAndTheStandardCursorApplies) {
  ASSERT_TRUE(m_buttons[0].SetCursorResource(kCrossCursor));
  int icons = platform_test::LiveIcons();
  EXPECT_TRUE(m_buttons[0].SetCursorResource(-1));
  EXPECT_EQ(nullptr, m_buttons[0].GetCursorHandle());
  EXPECT_EQ(icons - 1, platform_test::LiveIcons());  // the old cursor is destroyed
  MoveTo(Button(0), 20, 20);
  display::SystemCursor system;
  EXPECT_TRUE(headless::CursorIsSystem(&system));
  EXPECT_EQ(display::SystemCursor::Arrow, system);
}

TEST_F(IconButtonTest, AMissingCursorResourceReturnsFalseAndLeavesNoCursor) {
  EXPECT_FALSE(m_buttons[0].SetCursorResource(999));
  EXPECT_EQ(nullptr, m_buttons[0].GetCursorHandle());
  EXPECT_TRUE(m_buttons[0].SetCursorResource(kCrossCursor | 0x10000));  // only the low 16 bits count
}

// ---------------------------------------------------------------------------------------
// Repaint arguments
// ---------------------------------------------------------------------------------------

struct RepaintCase {
  const char* name;
  void (*call)(CIconButton&, BOOL);
};

const RepaintCase kRepaintCases[] = {
    {"SetTransparent", [](CIconButton& b, BOOL r) { b.SetTransparent(r); }},
    {"ResetNormalBackColor", [](CIconButton& b, BOOL r) { b.ResetNormalBackColor(r); }},
    {"ResetNormalTextColor", [](CIconButton& b, BOOL r) { b.ResetNormalTextColor(r); }},
    {"ResetHotBackColor", [](CIconButton& b, BOOL r) { b.ResetHotBackColor(r); }},
    {"ResetHotTextColor", [](CIconButton& b, BOOL r) { b.ResetHotTextColor(r); }},
    {"SetIconPlacement", [](CIconButton& b, BOOL r) { b.SetIconPlacement(0, r); }},
    {"SetShowCaption", [](CIconButton& b, BOOL r) { b.SetShowCaption(TRUE, r); }},
    {"SetFlat", [](CIconButton& b, BOOL r) { b.SetFlat(TRUE, r); }},
    {"SetFlatFocusRect", [](CIconButton& b, BOOL r) { b.SetFlatFocusRect(FALSE, r); }},
};

TEST_F(IconButtonTest, OnlyARepaintArgumentOfExactlyOneRepaints) {
  for (const RepaintCase& c : kRepaintCases) {
    for (BOOL repaint : {0, 2, -1, 1}) {
      Pump();
      ::ValidateRect(Button(0), NULL);
      c.call(m_buttons[0], repaint);
      RECT update;
      EXPECT_EQ(repaint == 1, ::GetUpdateRect(Button(0), &update, FALSE) != FALSE)
          << c.name << " with " << repaint;
    }
  }
}

TEST_F(IconButtonTest, SetFlatBorderStoresWithoutRepainting) {
  Pump();
  ::ValidateRect(Button(0), NULL);
  m_buttons[0].SetFlatBorder(FALSE);
  RECT update;
  EXPECT_FALSE(::GetUpdateRect(Button(0), &update, FALSE));
}

// ---------------------------------------------------------------------------------------
// Icons: sizes and ownership
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, IconSizesComeFromTheHotSpot) {
  struct {
    int id;
    int size;
  } cases[] = {{kRed40, 40}, {kYellow64, 64}, {kMagenta41, 40}};
  for (const auto& c : cases) {
    m_buttons[0].SetIcons(c.id, 0, 0);
    EXPECT_EQ(c.size, m_buttons[0].GetIconWidth()) << c.id;
    EXPECT_EQ(c.size, m_buttons[0].GetIconHeight()) << c.id;
  }
  m_buttons[0].SetIcons(999, 0, 0);  // no such icon
  EXPECT_EQ(nullptr, m_buttons[0].GetHoverIcon());
  EXPECT_EQ(0, m_buttons[0].GetIconWidth());
  EXPECT_EQ(0, m_buttons[0].GetIconHeight());
}

TEST_F(IconButtonTest, IconInfoBitmapsAreNotLeaked) {
  m_buttons[0].SetIcons(kRed40, kGreen40, kBlue40);
  const int bitmaps = platform_test::LiveGdiObjects(OBJ_BITMAP);
  const int objects = platform_test::LiveGdiObjects();
  for (int i = 0; i < 5; ++i) m_buttons[0].SetIcons(kRed40, kGreen40, kBlue40);
  EXPECT_EQ(bitmaps, platform_test::LiveGdiObjects(OBJ_BITMAP));
  EXPECT_EQ(objects, platform_test::LiveGdiObjects());
}

TEST_F(IconButtonTest, NormalIdZeroSharesTheHoverIconWhichIsDestroyedOnce) {
  m_buttons[0].SetIcons(kRed40, 0, 0);
  int icons = platform_test::LiveIcons();
  m_buttons[0].SetIcons(kGreen40, 0, 0);
  // The old hover icon (shared as normal) went, the new one came.
  EXPECT_EQ(icons, platform_test::LiveIcons());
  EXPECT_EQ(m_buttons[0].GetHoverIcon(), m_buttons[0].GetNormalIcon());
  EXPECT_EQ(nullptr, m_buttons[0].GetDisabledIcon());
}

TEST_F(IconButtonTest, TheSameIdTwiceGivesTwoHandlesBothDestroyed) {
  auto button = std::make_unique<CIconButton>();
  int icons = platform_test::LiveIcons();
  ASSERT_TRUE(button->SubclassDlgItem(kPlainButton, m_dialog.get()));
  button->SetIcons(kBlue40, kBlue40, 0);
  EXPECT_EQ(icons + 2, platform_test::LiveIcons());
  EXPECT_NE(button->GetHoverIcon(), button->GetNormalIcon());
  button.reset();
  EXPECT_EQ(icons, platform_test::LiveIcons());
}

TEST_F(IconButtonTest, ReplacingIconsAndDestroyingTheButtonReleaseEverything) {
  auto button = std::make_unique<CIconButton>();
  int icons = platform_test::LiveIcons();
  int objects = platform_test::LiveGdiObjects();
  ASSERT_TRUE(button->SubclassDlgItem(kPlainButton, m_dialog.get()));
  button->SetIcons(kRed40, kGreen40, kBlue40);
  EXPECT_EQ(icons + 3, platform_test::LiveIcons());
  button->SetIcons(kYellow64, 0, kBlue40);
  EXPECT_EQ(icons + 2, platform_test::LiveIcons());
  ASSERT_TRUE(button->SetCursorResource(kCrossCursor));
  EXPECT_EQ(icons + 3, platform_test::LiveIcons());
  // Handles given directly are owned the same way, a shared one destroyed once.
  HICON one = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCE(kRed40), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  button->SetIconHandles(one, one, one);
  EXPECT_EQ(icons + 2, platform_test::LiveIcons());
  button->SetTransparent(FALSE);
  button->SetWindowText("");
  button->MoveWindow(10, 100, kSide, kSide, TRUE);
  ::UpdateWindow(button->GetSafeHwnd());
  EXPECT_TRUE(button->HasBackgroundSnapshot());
  button.reset();
  EXPECT_EQ(icons, platform_test::LiveIcons());
  EXPECT_EQ(objects, platform_test::LiveGdiObjects());
}

// ---------------------------------------------------------------------------------------
// The background snapshot's objects
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, TheSnapshotIsReleasedBySetTransparentSysColorChangeAndDestruction) {
  ::InvalidateRect(Button(0), NULL, TRUE);
  ::UpdateWindow(Button(0));
  ASSERT_TRUE(m_buttons[0].HasBackgroundSnapshot());
  const int withSnapshot = platform_test::LiveGdiObjects();

  // Dropped by SetTransparent: one bitmap and one memory DC fewer.
  int bitmaps = platform_test::LiveGdiObjects(OBJ_BITMAP);
  int memDCs = platform_test::LiveGdiObjects(OBJ_MEMDC);
  m_buttons[0].SetTransparent(FALSE);
  EXPECT_FALSE(m_buttons[0].HasBackgroundSnapshot());
  EXPECT_EQ(bitmaps - 1, platform_test::LiveGdiObjects(OBJ_BITMAP));
  EXPECT_EQ(memDCs - 1, platform_test::LiveGdiObjects(OBJ_MEMDC));
  EXPECT_EQ(withSnapshot - 2, platform_test::LiveGdiObjects());

  // Taken again by the next drawing, dropped by WM_SYSCOLORCHANGE.
  ::InvalidateRect(Button(0), NULL, TRUE);
  ::UpdateWindow(Button(0));
  ASSERT_TRUE(m_buttons[0].HasBackgroundSnapshot());
  EXPECT_EQ(withSnapshot, platform_test::LiveGdiObjects());
  ::SendMessageA(Button(0), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_FALSE(m_buttons[0].HasBackgroundSnapshot());
  EXPECT_EQ(withSnapshot - 2, platform_test::LiveGdiObjects());

  // Many drawings keep one snapshot.
  for (int i = 0; i < 20; ++i) {
    ::InvalidateRect(Button(0), NULL, TRUE);
    ::UpdateWindow(Button(0));
  }
  EXPECT_EQ(withSnapshot, platform_test::LiveGdiObjects());
}

// The top-level tooltip windows there are.
std::set<HWND> Tooltips() {
  std::set<HWND> tips;
  for (HWND w = ::GetTopWindow(NULL); w != NULL; w = ::GetWindow(w, GW_HWNDNEXT)) {
    char name[64] = "";
    ::GetClassNameA(w, name, sizeof(name));
    if (std::string(name) == TOOLTIPS_CLASSA) tips.insert(w);
  }
  return tips;
}

TEST_F(IconButtonTest, TheTooltipIsMadeOnFirstUseSwitchedOffAndGoesWithTheButton) {
  const int windows = platform_test::LiveWindows();
  const std::set<HWND> before = Tooltips();
  HWND tip = NULL;
  {
    CIconButton button;
    ASSERT_TRUE(button.SubclassDlgItem(kPlainButton, m_dialog.get()));
    EXPECT_EQ(windows, platform_test::LiveWindows()) << "no tooltip before the first message";
    MSG msg = {};
    msg.hwnd = button.GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    EXPECT_FALSE(button.PreTranslateMessage(&msg));
    button.PreTranslateMessage(&msg);
    EXPECT_EQ(windows + 1, platform_test::LiveWindows()) << "made once";
    std::set<HWND> made = Tooltips();
    for (HWND old : before) made.erase(old);
    ASSERT_EQ(1u, made.size());
    tip = *made.begin();
    EXPECT_EQ(0, ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));

    // Switched off: even a tool on the button never pops up, though the moves reach it.
    char text[] = "A tip";
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = button.GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = text;
    ::GetClientRect(button.GetSafeHwnd(), &ti.rect);
    ASSERT_TRUE(::SendMessageA(tip, TTM_ADDTOOLA, 0, (LPARAM)&ti));
    MoveTo(button.GetSafeHwnd(), 5, 5);
    AdvanceAndPump(3000);
    EXPECT_FALSE(::IsWindowVisible(tip));
    ::SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
    MoveTo(button.GetSafeHwnd(), 6, 6);
    AdvanceAndPump(1000);
    EXPECT_TRUE(::IsWindowVisible(tip)) << "switched on, the relayed moves show the tool";
  }
  EXPECT_FALSE(::IsWindow(tip));
  EXPECT_EQ(windows - 1, platform_test::LiveWindows()) << "the button's window and its tooltip went";
}

// ---------------------------------------------------------------------------------------
// The reflected colour query
// ---------------------------------------------------------------------------------------

TEST_F(IconButtonTest, TheReflectedColourQueryAnswersTheHollowBrushAndLeavesTheDcAlone) {
  HDC dc = ::GetDC(Button(0));
  ::SetTextColor(dc, RGB(1, 2, 3));
  ::SetBkColor(dc, RGB(4, 5, 6));
  ::SetBkMode(dc, OPAQUE);
  const HGDIOBJ brush = ::GetCurrentObject(dc, OBJ_BRUSH);
  const HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
  for (UINT message : {WM_CTLCOLORBTN, WM_CTLCOLORSTATIC}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(::GetStockObject(NULL_BRUSH),
              (HGDIOBJ)::SendMessageA(Dialog(), message, (WPARAM)dc, (LPARAM)Button(0)));
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(dc));
    EXPECT_EQ(RGB(4, 5, 6), ::GetBkColor(dc));
    EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
    EXPECT_EQ(brush, ::GetCurrentObject(dc, OBJ_BRUSH));
    EXPECT_EQ(font, ::GetCurrentObject(dc, OBJ_FONT));
  }
  // A plain button's query gets the dialog's own answer.
  EXPECT_NE(::GetStockObject(NULL_BRUSH),
            (HGDIOBJ)::SendMessageA(Dialog(), WM_CTLCOLORBTN, (WPARAM)dc,
                                    (LPARAM)::GetDlgItem(Dialog(), kPlainButton)));
  ::ReleaseDC(Button(0), dc);
}

}  // namespace
