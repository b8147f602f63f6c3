// The dialog keyboard: Tab and Shift+Tab, Escape, Enter with and without a default push
// button, Space on a button, the close box, and controls that want the keys themselves.
#include "Fixture.h"

namespace {

using namespace dlgtest;

class DialogKeys : public DialogFixture {
 protected:
  // Five controls: a tab stop, a hidden one, a disabled one, one without WS_TABSTOP, a last tab stop.
  static TemplateBuilder Five(DWORD lastButtonType = BS_PUSHBUTTON) {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 200, 100, "keys");
    b.Font(8, "MS Sans Serif");
    b.Button(10, "one", WS_TABSTOP, 5, 5, 40, 14);
    ItemSpec hidden;
    // Built by hand without WS_VISIBLE, so this tab stop exists but is hidden.
    hidden.cls = Name::Ordinal(kButtonAtom);
    hidden.title = "hidden";
    hidden.id = 11;
    hidden.style = WS_CHILD | WS_TABSTOP;
    b.Item(hidden);
    b.Button(12, "disabled", WS_TABSTOP | WS_DISABLED, 50, 5, 40, 14);
    b.Button(13, "no stop", 0, 95, 5, 40, 14);
    b.Button(14, "last", WS_TABSTOP | lastButtonType, 140, 5, 40, 14);
    b.Static(15, "text", 0, 5, 30, 40, 8);
    return b;
  }

  // Creates the dialog, then clears the log so only messages caused by the test's own input are
  // counted.
  HWND Open(const TemplateBuilder& b) {
    HWND dlg = CreateModeless(b);
    EXPECT_NE(dlg, nullptr);
    Pump(dlg);
    DlgLog().clear();
    return dlg;
  }
  // Sends one key press with the given modifiers, then handles what it queued.
  void Press(HWND dlg, int vk, unsigned mods = 0) {
    headless::Key(vk, mods);
    Pump(dlg);
  }
};

TEST_F(DialogKeys, TabAndShiftTabWalkTheReachableTabStopsAndWrap) {
  HWND dlg = Open(Five());
  HWND one = GetDlgItem(dlg, 10), last = GetDlgItem(dlg, 14);
  ASSERT_EQ(GetFocus(), one);
  Press(dlg, VK_TAB);
  // From 10, the next reachable tab stop is 14: 11 is hidden, 12 is disabled and 13 has no
  // WS_TABSTOP.
  EXPECT_EQ(GetFocus(), last) << "the hidden, disabled and non-stop controls are skipped";
  Press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), one) << "wraps to the first";
  Press(dlg, VK_TAB, display::kModShift);
  EXPECT_EQ(GetFocus(), last) << "Shift+Tab wraps backwards";
  Press(dlg, VK_TAB, display::kModShift);
  EXPECT_EQ(GetFocus(), one);
  EXPECT_EQ(Count(DlgLog(), WM_COMMAND), 0);
}

TEST_F(DialogKeys, TabOrderFunctions) {
  HWND dlg = Open(Five());
  HWND one = GetDlgItem(dlg, 10), last = GetDlgItem(dlg, 14);
  // A null start gives the first tab stop.
  EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), one);
  EXPECT_EQ(GetNextDlgTabItem(dlg, one, FALSE), last);
  // With only two reachable tab stops, both directions from 10 lead to 14.
  EXPECT_EQ(GetNextDlgTabItem(dlg, one, TRUE), last);
  // Starting from 13, which is not a tab stop, still finds the stops on either side of it.
  EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 13), FALSE), last);
  EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 13), TRUE), one);
  EXPECT_EQ(GetNextDlgTabItem(nullptr, one, FALSE), nullptr);
  // Groups: the static of the template stands in the same group as the buttons.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, one, FALSE), GetDlgItem(dlg, 13)) << "the next reachable control";
  // No item has WS_GROUP, so the whole dialog is one group and going backwards from 10 wraps to
  // the last item, 15.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, one, TRUE), GetDlgItem(dlg, 15)) << "wrapping backwards";
}

TEST_F(DialogKeys, EscapeSendsCancel) {
  HWND dlg = Open(Five());
  Press(dlg, VK_ESCAPE);
  EXPECT_EQ(Commands(DlgLog(), IDCANCEL, BN_CLICKED), 1);
}

TEST_F(DialogKeys, EnterSendsTheFocusedPushButtonTheDefaultOrOk) {
  struct Case {
    const char* what;
    DWORD lastType;
    int focusId;  // the control given the focus first (0: the dialog's first)
    int expected;
  } cases[] = {
      {"focused push button", BS_PUSHBUTTON, 0, 10},
      {"no default: IDOK", BS_PUSHBUTTON, 15, IDOK},
      {"the template's default push button", BS_DEFPUSHBUTTON, 15, 14},
      {"a focused owner-drawn button is no push button: IDOK", BS_OWNERDRAW, 14, IDOK},
  };
  for (const Case& c : cases) {
    HWND dlg = Open(Five(c.lastType));
    // Moving the focus may itself log messages, so the log is cleared after it.
    if (c.focusId != 0) {
      SetFocus(GetDlgItem(dlg, c.focusId));
      DlgLog().clear();
    }
    Press(dlg, VK_RETURN);
    EXPECT_EQ(Commands(DlgLog(), c.expected, BN_CLICKED), 1) << c.what;
    // Exactly one WM_COMMAND in all, so no other id is clicked.
    EXPECT_EQ(Count(DlgLog(), WM_COMMAND), 1) << c.what;
    DestroyWindow(dlg);
  }
}

TEST_F(DialogKeys, DefaultIdMessages) {
  HWND dlg = Open(Five(BS_DEFPUSHBUTTON));
  // The high word says a default exists and the low word is its id, 14.
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(14, DC_HASDEFID));
  // 13 is a push button without WS_TABSTOP; it can still be the default.
  SendMessageA(dlg, DM_SETDEFID, 13, 0);
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(13, DC_HASDEFID));
  SetFocus(GetDlgItem(dlg, 15));
  DlgLog().clear();
  // With the focus on the static, Enter goes to the new default 13.
  Press(dlg, VK_RETURN);
  EXPECT_EQ(Commands(DlgLog(), 13, BN_CLICKED), 1);
}

TEST_F(DialogKeys, TheFocusedPushButtonLooksDefault) {
  HWND dlg = Open(Five(BS_DEFPUSHBUTTON));
  HWND one = GetDlgItem(dlg, 10), last = GetDlgItem(dlg, 14);
  // Reads only the button type bits of the style.
  auto type = [](HWND h) { return GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK; };
  ASSERT_EQ(GetFocus(), one);
  EXPECT_EQ(type(one), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(last), BS_PUSHBUTTON);
  // The focused push button reports itself as the default.
  EXPECT_EQ(SendMessageA(one, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The focus leaves the buttons: the dialog's default takes the look back.
  SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 15)), TRUE);
  // With the focus on the static, button 10 loses the default look and the template's default, 14,
  // gets it back.
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 15));
  EXPECT_EQ(type(one), BS_PUSHBUTTON);
  EXPECT_EQ(type(last), BS_DEFPUSHBUTTON);
  // wParam 0 with lParam FALSE moves to the next tab stop from the static, which wraps to 10.
  SendMessageA(dlg, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetFocus(), one) << "WM_NEXTDLGCTL moves to the next tab stop";
}

TEST_F(DialogKeys, SpaceClicksTheFocusedButton) {
  HWND dlg = Open(Five());
  HWND one = GetDlgItem(dlg, 10);
  headless::KeyDown(VK_SPACE);
  Pump(dlg);
  EXPECT_TRUE(SendMessageA(one, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // Pressing only pushes the button; no command is sent yet.
  EXPECT_EQ(Count(DlgLog(), WM_COMMAND), 0) << "the click comes with the release";
  headless::KeyUp(VK_SPACE);
  Pump(dlg);
  EXPECT_FALSE(SendMessageA(one, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Commands(DlgLog(), 10, BN_CLICKED), 1);
}

TEST_F(DialogKeys, TheCloseBoxSendsCancel) {
  HWND dlg = Open(Five());
  headless::CloseBox(DisplayWindowOf(dlg));
  Pump(dlg);
  EXPECT_EQ(Commands(DlgLog(), IDCANCEL, BN_CLICKED), 1);
  // The cancel command alone does not destroy the dialog.
  EXPECT_TRUE(IsWindow(dlg)) << "ending is the dialog procedure's business";
}

// A control that wants every key gets Tab, Escape and Enter itself.
std::vector<WPARAM>& WantedKeys() {
  static std::vector<WPARAM> keys;
  return keys;
}
// Answers DLGC_WANTALLKEYS so the dialog manager passes Tab, Escape and Enter to the control
// instead of acting on them.
LRESULT CALLBACK WantsAllProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  // Only key-downs are recorded, so each Press adds one entry.
  if (m == WM_KEYDOWN) WantedKeys().push_back(w);
  return DefWindowProcA(h, m, w, l);
}

TEST_F(DialogKeys, ControlsThatWantKeysGetThem) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WantsAllProc;
  wc.lpszClassName = "DlgTestWantsAll";
  RegisterClassA(&wc);
  WantedKeys().clear();
  TemplateBuilder b = Five();
  ItemSpec it;
  it.cls = Name("DlgTestWantsAll");
  it.id = 20;
  it.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  b.Item(it);
  HWND dlg = Open(b);
  HWND wants = GetDlgItem(dlg, 20);
  ASSERT_NE(wants, nullptr);
  SetFocus(wants);
  DlgLog().clear();
  Press(dlg, VK_TAB);
  Press(dlg, VK_ESCAPE);
  Press(dlg, VK_RETURN);
  // The Tab press did not move the focus away from the control.
  EXPECT_EQ(GetFocus(), wants);
  EXPECT_EQ(WantedKeys(), (std::vector<WPARAM>{VK_TAB, VK_ESCAPE, VK_RETURN}));
  EXPECT_EQ(Count(DlgLog(), WM_COMMAND), 0);
}

TEST_F(DialogKeys, MessagesOfOtherWindowsAreNotTheDialogs) {
  HWND dlg = Open(Five());
  HWND other = Parent(400, 400, 50, 50);
  MSG m{};
  m.hwnd = other;
  m.message = WM_KEYDOWN;
  m.wParam = VK_ESCAPE;
  // A message for a window outside the dialog is not handled.
  EXPECT_FALSE(IsDialogMessageA(dlg, &m));
  EXPECT_FALSE(IsDialogMessageA(dlg, nullptr));
  m.hwnd = GetDlgItem(dlg, 10);
  // The same Escape, addressed to one of the dialog's children, is handled and becomes IDCANCEL.
  EXPECT_TRUE(IsDialogMessageA(dlg, &m));
  EXPECT_EQ(Commands(DlgLog(), IDCANCEL, BN_CLICKED), 1);
}


TEST_F(DialogKeys, AltF4ClosesThroughCancel) {
  HWND dlg = Open(Five());
  ASSERT_EQ(GetFocus(), GetDlgItem(dlg, 10)) << "the key goes to the focused control first";
  Press(dlg, VK_F4, display::kModAlt);
  EXPECT_EQ(Commands(DlgLog(), IDCANCEL, BN_CLICKED), 1);
}

// The keyboard cues: hidden in a dialog opened without the keyboard, shown for good once a
// key moves the focus (Tab, an arrow) or Alt is pressed; shown from the start in a dialog
// opened from the keyboard.
TEST_F(DialogKeys, TheCuesHideUntilTheKeyboardNavigates) {
  // Both cues hidden, the state expected right after a dialog opens without the keyboard.
  const LRESULT hidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  struct Case {
    const char* what;
    int vk;
    unsigned mods;
    LRESULT after;
  };
  const Case cases[] = {
      {"Tab", VK_TAB, 0, UISF_HIDEACCEL},
      {"Shift+Tab", VK_TAB, display::kModShift, UISF_HIDEACCEL},
      {"an arrow", VK_DOWN, 0, UISF_HIDEACCEL},
      {"Alt", VK_MENU, 0, 0},
      {"a letter", 'A', 0, hidden},
  };
  HWND elsewhere = Parent(600, 600, 50, 50);
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each iteration moves the mouse to a new point, so the last input before each Open is the
    // mouse.
    headless::MouseMove(610 + step++, 610);  // the last input before the dialog opens is the mouse
    Pump();
    // The state of a window opened earlier does not change with later input.
    ASSERT_EQ(SendMessageA(elsewhere, WM_QUERYUISTATE, 0, 0), 0) << "a window opened before keeps its cues";
    HWND dlg = Open(Five());
    HWND one = GetDlgItem(dlg, 10), text = GetDlgItem(dlg, 15);
    EXPECT_EQ(SendMessageA(dlg, WM_QUERYUISTATE, 0, 0), hidden);
    EXPECT_EQ(SendMessageA(one, WM_QUERYUISTATE, 0, 0), hidden);
    Press(dlg, c.vk, c.mods);
    // Tab and the arrow show the focus cue only, Alt shows both cues, and a letter changes
    // nothing.
    EXPECT_EQ(SendMessageA(dlg, WM_QUERYUISTATE, 0, 0), c.after);
    EXPECT_EQ(SendMessageA(one, WM_QUERYUISTATE, 0, 0), c.after);
    EXPECT_EQ(SendMessageA(text, WM_QUERYUISTATE, 0, 0), c.after);
    DestroyWindow(dlg);
  }
  // A key is now the last input, so the next dialog opens with its cues shown.
  headless::Key('A');
  Pump();
  HWND dlg = Open(Five());
  EXPECT_EQ(SendMessageA(dlg, WM_QUERYUISTATE, 0, 0), 0) << "opened from the keyboard";
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 10), WM_QUERYUISTATE, 0, 0), 0);
}

}  // namespace
