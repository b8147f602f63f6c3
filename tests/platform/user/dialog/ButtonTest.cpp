// The push button: the press that follows the pointer, the click on release inside, double
// clicks, capture loss, the colour query, owner-draw states and the classic look.
#include "Fixture.h"

namespace {

using namespace dlgtest;

// Each test gets a parent with one button, id 42. m_type picks the button type and must be set
// before SetUp runs, as OwnerDrawButton does.
class ButtonTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    parent = Parent(100, 100, 300, 200);
    button = CreateWindowExA(0, "Button", "Push", WS_CHILD | WS_VISIBLE | WS_TABSTOP | m_type, 20, 30, 80, 24,
                             parent, reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    // Painting and pumping before the log is cleared means that each test sees only the
    // notifications it caused itself.
    UpdateWindow(parent);
    Pump();
    ParentLog().clear();
  }
  // Screen point of a button-relative position.
  POINT At(int x, int y) {
    POINT p{x, y};
    ClientToScreen(button, &p);
    return p;
  }
  // BM_GETSTATE returns flags; only BST_PUSHED counts as pressed.
  bool Pushed() { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  // Counts the BN_CLICKED commands from id 42 in the parent's log.
  int Clicks() { return Commands(ParentLog(), 42, BN_CLICKED); }

  DWORD m_type = BS_PUSHBUTTON;
  HWND parent = nullptr;
  HWND button = nullptr;
};

TEST_F(ButtonTest, ClassHasDoubleClicks) {
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "Button", &wc));
  EXPECT_TRUE(wc.style & CS_DBLCLKS);
}

TEST_F(ButtonTest, PressDragOutAndBackReleaseInside) {
  POINT in = At(10, 10), out = At(200, 10);
  // headless input is queued, and only Pump delivers it. The press gives the button both capture
  // and focus.
  headless::MouseMove(in.x, in.y);
  headless::MouseDown();
  Pump();
  EXPECT_TRUE(Pushed());
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(GetFocus(), button);
  headless::MouseMove(out.x, out.y);
  Pump();
  EXPECT_FALSE(Pushed()) << "outside the button the press shows released";
  EXPECT_EQ(GetCapture(), button) << "the capture stays while the button is down";
  headless::MouseMove(in.x, in.y);
  Pump();
  EXPECT_TRUE(Pushed());
  headless::MouseUp();
  Pump();
  EXPECT_FALSE(Pushed());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Clicks(), 1);
  // Takes the last WM_COMMAND; its lParam must be the button's handle.
  const Logged* cmd = nullptr;
  for (const Logged& l : ParentLog()) {
    if (l.msg == WM_COMMAND) cmd = &l;
  }
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(cmd->lParam), button);
}

TEST_F(ButtonTest, ReleaseOutsideIsNoClick) {
  // All input is queued before a single Pump, so the release arrives while the pointer is off the
  // button.
  POINT in = At(10, 10), out = At(-30, 10);
  headless::MouseMove(in.x, in.y);
  headless::MouseDown();
  headless::MouseMove(out.x, out.y);
  headless::MouseUp();
  Pump();
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Pushed());
}

// The left button's release ends the press wherever it comes and whatever other button is
// held: the capture goes with it and the click is sent only inside. Another button's release
// ends nothing. A button held since a press off the program's windows holds the pointer for no
// window of ours; the left press on the button then holds it for the button until its release.
TEST_F(ButtonTest, TheLeftReleaseEndsThePressWhateverOtherButtonIsHeld) {
  enum Where { kNone, kOnParent, kOff };
  struct Case {
    const char* what;
    int other;            // the other button held through the press, 0 for none
    Where otherPressed;   // where it went down
    bool otherUpFirst;    // released before the left button (the press goes on)
    bool releaseInside;   // where the left button comes up
  };
  const Case cases[] = {
      {"alone, up inside", 0, kNone, false, true},
      {"alone, up off the program's windows", 0, kNone, false, false},
      {"right down on the parent, left up inside", 2, kOnParent, false, true},
      {"right down on the parent, left up off", 2, kOnParent, false, false},
      {"right down off the program's windows, left up inside", 2, kOff, false, true},
      {"right down off the program's windows, left up off", 2, kOff, false, false},
      {"middle down off the program's windows, left up off", 3, kOff, false, false},
      {"right down off, up off before the left, left up off", 2, kOff, true, false},
      {"middle down on the parent, up before the left, left up inside", 3, kOnParent, true, true},
  };
  // The parent covers screen (100, 100) to (400, 300), so (900, 700) lies outside the program's
  // windows.
  const POINT in = At(10, 10), onParent = At(150, 120), off{900, 700};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParentLog().clear();
    if (c.other) {
      const POINT p = c.otherPressed == kOff ? off : onParent;
      headless::MouseMove(p.x, p.y);
      // The other button is 2 for the right button and 3 for the middle one; it goes down before
      // the left press.
      headless::MouseDown(c.other);
      Pump();
    }
    headless::MouseMove(in.x, in.y);
    headless::MouseDown(1);
    Pump();
    // Whatever the other button did, the left press on the button takes the capture.
    ASSERT_EQ(GetCapture(), button);
    const POINT up = c.releaseInside ? in : off;
    headless::MouseMove(up.x, up.y);
    Pump();
    // Releasing the other button first must leave the capture in place, and the pushed look
    // follows where the pointer is.
    if (c.otherUpFirst) {
      headless::MouseUp(c.other);
      Pump();
      EXPECT_EQ(GetCapture(), button) << "another button's release ends no press";
      EXPECT_EQ(Pushed(), c.releaseInside);
    }
    headless::MouseUp(1);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    // The display's pointer grab must end together with the window capture.
    EXPECT_FALSE(headless::MouseCaptured());
    EXPECT_FALSE(Pushed());
    EXPECT_EQ(Clicks(), c.releaseInside ? 1 : 0);
    // Releases the other button last, so the next case starts with no button held.
    if (c.other && !c.otherUpFirst) {
      headless::MouseUp(c.other);
      Pump();
    }
  }
}

TEST_F(ButtonTest, DoubleClickIsTwoClicks) {
  POINT in = At(10, 10);
  headless::DoubleClick(in.x, in.y);
  Pump();
  // Two WM_COMMANDs, both BN_CLICKED: a plain push button sends no BN_DOUBLECLICKED.
  EXPECT_EQ(Count(ParentLog(), WM_COMMAND), 2);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonTest, LosingTheCaptureUnpresses) {
  POINT in = At(10, 10);
  headless::MouseMove(in.x, in.y);
  headless::MouseDown();
  Pump();
  ASSERT_TRUE(Pushed());
  // The pushed look is dropped as soon as the capture moves, so the later release clicks nothing.
  SetCapture(parent);
  EXPECT_FALSE(Pushed());
  ReleaseCapture();
  headless::MouseUp();
  Pump();
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonTest, LosingTheFocusUnpresses) {
  POINT in = At(10, 10);
  headless::MouseMove(in.x, in.y);
  headless::MouseDown();
  Pump();
  ASSERT_TRUE(Pushed());
  // Losing the focus also gives up the capture.
  SetFocus(parent);
  EXPECT_FALSE(Pushed());
  EXPECT_NE(GetCapture(), button);
  headless::MouseUp();
  Pump();
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonTest, StateStyleAndClickMessages) {
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(Pushed());
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_FALSE(Pushed());
  SetFocus(button);
  EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_FOCUS);

  LONG before = GetWindowLongA(button, GWL_STYLE);
  // BS_DEFPUSHBUTTON is 1 and BS_OWNERDRAW is 0xB, so the OR is 0xB and the type reads back as
  // owner-draw.
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_OWNERDRAW, TRUE);
  LONG after = GetWindowLongA(button, GWL_STYLE);
  EXPECT_EQ(after & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(after & ~BS_TYPEMASK, before & ~BS_TYPEMASK) << "only the type bits change";
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON, DLGC_BUTTON);

  // BM_CLICK sends exactly one click and leaves no capture behind; on a disabled button it does
  // nothing.
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  EnableWindow(button, FALSE);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(), 1) << "a disabled button does not click";
}

TEST_F(ButtonTest, ColourQueryPrecedesEveryPaintAndErasesNothing) {
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  // The parent answers the colour query with a hollow brush, so the test can check that the query
  // comes with each paint.
  ParentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_CTLCOLORBTN) {
      r = reinterpret_cast<LRESULT>(hollow);
      return true;
    }
    return false;
  };
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  ASSERT_EQ(Count(ParentLog(), WM_CTLCOLORBTN), 1);
  for (const Logged& l : ParentLog()) {
    if (l.msg == WM_CTLCOLORBTN) {
      EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), button);
    }
  }
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  EXPECT_EQ(Count(ParentLog(), WM_CTLCOLORBTN), 2);
  // WM_ERASEBKGND returns TRUE, so erasing is reported as done and nothing else paints the
  // background.
  EXPECT_EQ(SendMessageA(button, WM_ERASEBKGND, 0, 0), TRUE);
}

TEST_F(ButtonTest, ClassicLook) {
  auto px = [&](int x, int y) { return PixelOf(button, x, y); };
  auto rgb = [](int index) { return Px(GetSysColor(index)); };
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  // The button is 80 x 24: (0, 0) is the light corner of the raised edge and (79, 23) the dark
  // one, with the shadow one pixel in and the face inside that.
  EXPECT_EQ(px(0, 0), rgb(COLOR_BTNHIGHLIGHT)) << "raised: light top-left";
  EXPECT_EQ(px(79, 23), rgb(COLOR_3DDKSHADOW)) << "dark bottom-right";
  EXPECT_EQ(px(78, 22), rgb(COLOR_BTNSHADOW));
  EXPECT_EQ(px(4, 4), rgb(COLOR_BTNFACE));

  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  UpdateWindow(button);
  // A default button gains a black outer frame, which moves the highlight in to (1, 1).
  EXPECT_EQ(px(0, 0), 0u) << "a default button has a black frame";
  EXPECT_EQ(px(1, 1), rgb(COLOR_BTNHIGHLIGHT));

  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  UpdateWindow(button);
  // Pressed, the shadow frame sits at (1, 1), with the face from (2, 2).
  EXPECT_EQ(px(1, 1), rgb(COLOR_BTNSHADOW)) << "pressed: the shadow frame";
  EXPECT_EQ(px(2, 2), rgb(COLOR_BTNFACE));
}

// The dotted focus rectangle, 3 pixels in, shows only while the window shows the keyboard's
// cues: not for the mouse, and again once the keyboard is used.
TEST_F(ButtonTest, TheFocusRectangleFollowsTheCues) {
  // Counts the pixels on row 3, from x 3 to 76, that differ from the face colour; the dotted line
  // makes more than 20 of them.
  auto dots = [&] {
    int n = 0;
    for (int x = 3; x < 77; ++x) n += PixelOf(button, x, 3) != Px(GetSysColor(COLOR_BTNFACE));
    return n;
  };
  SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  SetFocus(button);
  Pump();
  EXPECT_EQ(dots(), 0) << "focused, cues hidden";
  SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  Pump();
  EXPECT_GT(dots(), 20) << "cues shown: the dotted line along the top";
  SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Pump();
  EXPECT_EQ(dots(), 0) << "hidden again";
}

class OwnerDrawButton : public ButtonTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so the button is created owner-drawn.
    m_type = BS_OWNERDRAW;
    ButtonTest::SetUp();
  }
};

TEST_F(OwnerDrawButton, DrawItemCarriesTheState) {
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<UINT> order;
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  ParentHandler() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m == WM_CTLCOLORBTN) {
      order.push_back(m);
      r = reinterpret_cast<LRESULT>(hollow);
      return true;
    }
    if (m == WM_DRAWITEM) {
      order.push_back(m);
      draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      r = TRUE;
      return true;
    }
    return false;
  };
  // Forces a full repaint and returns the last DRAWITEMSTRUCT, or a zeroed one if none arrived.
  auto paint = [&]() {
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    Pump();
    return draws.empty() ? DRAWITEMSTRUCT{} : draws.back();
  };
  DRAWITEMSTRUCT d = paint();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(d.CtlID, 42u);
  EXPECT_EQ(d.hwndItem, button);
  EXPECT_NE(d.hDC, nullptr);
  EXPECT_EQ(d.rcItem.right, 80);
  EXPECT_EQ(d.rcItem.bottom, 24);
  EXPECT_TRUE(d.itemAction & ODA_DRAWENTIRE);
  EXPECT_EQ(d.itemState, 0u);
  // The colour query comes before the drawing request.
  EXPECT_EQ(order[0], static_cast<UINT>(WM_CTLCOLORBTN));
  EXPECT_EQ(order[1], static_cast<UINT>(WM_DRAWITEM));

  SetFocus(button);
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  d = paint();
  // With focus and a pushed state the owner gets ODS_SELECTED and ODS_FOCUS; once unpushed and
  // disabled, only ODS_DISABLED.
  EXPECT_EQ(d.itemState & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EnableWindow(button, FALSE);
  d = paint();
  EXPECT_EQ(d.itemState & (ODS_SELECTED | ODS_DISABLED), static_cast<UINT>(ODS_DISABLED));

  // A press draws at once, with the pressed state.
  EnableWindow(button, TRUE);
  // Clearing first shows that the press itself causes a draw, without any invalidation.
  draws.clear();
  POINT in = At(5, 5);
  headless::MouseMove(in.x, in.y);
  headless::MouseDown();
  Pump();
  ASSERT_FALSE(draws.empty());
  EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
}

// While the window's focus cues are hidden the owner is told so (ODS_NOFOCUSRECT, and
// ODS_NOACCEL for the accelerators); a change of the cues draws the button again.
TEST_F(OwnerDrawButton, HiddenCuesReachTheOwnerAndAChangeRedraws) {
  std::vector<DRAWITEMSTRUCT> draws;
  ParentHandler() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m != WM_DRAWITEM) return false;
    draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
    r = TRUE;
    return true;
  };
  SetFocus(button);
  Pump();
  struct Step {
    const char* what;
    WORD action, flags;
    UINT state;
  };
  // The steps build on one another; each change of the cues causes exactly one redraw with the
  // combined flags.
  const Step steps[] = {
      {"focus hidden", UIS_SET, UISF_HIDEFOCUS, ODS_FOCUS | ODS_NOFOCUSRECT},
      {"accelerators hidden too", UIS_SET, UISF_HIDEACCEL, ODS_FOCUS | ODS_NOFOCUSRECT | ODS_NOACCEL},
      {"focus shown", UIS_CLEAR, UISF_HIDEFOCUS, ODS_FOCUS | ODS_NOACCEL},
      {"all shown", UIS_CLEAR, UISF_HIDEACCEL, ODS_FOCUS},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    draws.clear();
    SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(step.action, step.flags), 0);
    Pump();
    ASSERT_EQ(draws.size(), 1u) << "drawn again for the new cues";
    EXPECT_EQ(draws[0].itemState, step.state);
  }
  draws.clear();
  // The focus cue is already shown, so the request changes nothing and nothing is drawn.
  SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  Pump();
  EXPECT_TRUE(draws.empty()) << "no change, no drawing";
}

TEST_F(OwnerDrawButton, HollowBrushAndNoDrawingLeaveTheParentsPixels) {
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  ParentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_CTLCOLORBTN) {
      r = reinterpret_cast<LRESULT>(hollow);
      return true;
    }
    if (m == WM_DRAWITEM) {
      r = TRUE;
      return true;
    }
    return false;
  };
  // The button neither fills nor draws, so its middle pixel, (40, 12), keeps the parent's fill.
  InvalidateRect(parent, nullptr, TRUE);
  UpdateWindow(parent);
  Pump();
  EXPECT_EQ(PixelOf(button, 40, 12), Px(RGB(10, 200, 30)))
      << "the parent's fill RGB(10, 200, 30) shows through";
}

TEST_F(OwnerDrawButton, DoubleClickNotifiesAndClicks) {
  POINT in = At(10, 10);
  headless::DoubleClick(in.x, in.y);
  Pump();
  // An owner-drawn button reports the double click once, in addition to the two clicks.
  EXPECT_EQ(Commands(ParentLog(), 42, BN_DOUBLECLICKED), 1);
  EXPECT_EQ(Clicks(), 2);
}

}  // namespace
