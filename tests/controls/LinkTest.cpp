// CLinkStatic through real messages on the headless display: address and tooltip, hover
// colours and the poll, the cursor, the click through the shell, blinking beside the poll,
// and the pixels of the link at rest and hovered.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ControlsTest.h"
#include "LinkStatic.h"

using namespace controls_test;

namespace {

constexpr int kPlain = 1100;
constexpr int kWeb = 1101;
constexpr int kSecond = 1102;
constexpr int kHttp = 1104;

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kOrange = RGB(255, 128, 0);
const COLORREF kWhite = RGB(255, 255, 255);

struct ShellCall {
  HWND owner;
  std::string verb, file;
  bool parameters, directory;
  INT show;
};

class LinkTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    platform_test::SetShellExecuteHook(
        [this](HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
          m_shell.push_back(ShellCall{owner, verb ? verb : "(null)", file ? file : "(null)", parameters != NULL,
                                      directory != NULL, show});
          return (HINSTANCE)(INT_PTR)42;
        });
    m_dialog.reset(new CTestDialog(kLabelDialog));
    ASSERT_TRUE(m_dialog->Open());
    m_dialog->ShowWindow(SW_SHOW);
    Pump();
  }

  HWND Item(int id) { return ::GetDlgItem(m_dialog->GetSafeHwnd(), id); }

  void Bind(int id, CWnd& label) {
    m_dialog->Bind(id, label);
    m_dialog->BindNow();
    ASSERT_EQ(Item(id), label.GetSafeHwnd());
    Pump();
  }

  // The text of tool 1 of the label's tooltip.
  std::string ToolText(CLinkStatic& link) {
    char buffer[512] = "(untouched)";
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = link.GetSafeHwnd();
    ti.uId = CLinkStatic::kToolId;
    ti.lpszText = buffer;
    ::SendMessageA(link.GetToolTip().GetSafeHwnd(), TTM_GETTEXTA, sizeof(buffer), (LPARAM)&ti);
    return buffer;
  }

  std::string WindowText(HWND wnd) {
    char buffer[256] = "";
    ::GetWindowTextA(wnd, buffer, sizeof(buffer));
    return buffer;
  }

  // Pixels of one colour in the label.
  int Count(HWND wnd, COLORREF color) {
    RECT rc;
    ::GetClientRect(wnd, &rc);
    int n = 0;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) n += PixelOf(wnd, x, y) == color;
    return n;
  }

  // The longest run of one colour in a row of the label, over all rows: the underline.
  int LongestRun(HWND wnd, COLORREF color) {
    RECT rc;
    ::GetClientRect(wnd, &rc);
    int best = 0;
    for (int y = 0; y < rc.bottom; ++y) {
      int run = 0;
      for (int x = 0; x < rc.right; ++x) {
        run = PixelOf(wnd, x, y) == color ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    return best;
  }

  // The rows of text ink (pixels other than the tip's background) cropped to their bounding
  // box: equal for the same text in the same font wherever it is drawn.
  static std::vector<std::string> Ink(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    const COLORREF background = ::GetSysColor(COLOR_INFOBK);
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != background) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
      std::string row;
      for (int x = left; x <= right; ++x) {
        COLORREF c = pixel(x, y);
        row += c == background ? std::string(".") : std::to_string(c) + ",";
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The ink inside the tip's one-pixel border, as shown on the display.
  static std::vector<std::string> TipInk(HWND tip) {
    RECT client;
    ::GetClientRect(tip, &client);
    return Ink(client.right - 2, client.bottom - 2, [&](int x, int y) { return PixelOf(tip, x + 1, y + 1); });
  }

  // The ink of a text drawn in the tip's colours into a bitmap of its own.
  static std::vector<std::string> TextInk(const char* text, HFONT font) {
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 40);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all = {0, 0, 400, 40};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_INFOBK));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    RECT at = {4, 4, 400, 40};
    ::DrawTextA(dc, text, -1, &at, DT_LEFT | DT_NOPREFIX);
    std::vector<std::string> ink = Ink(400, 40, [&](int x, int y) { return ::GetPixel(dc, x, y); });
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return ink;
  }

  std::vector<ShellCall> m_shell;
  std::unique_ptr<CTestDialog> m_dialog;
};

// ---------------------------------------------------------------------------------------
// Construction and binding
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, TheConstructorSetsBlueUnderlineAndTheHandCursor) {
  CLinkStatic link;
  EXPECT_EQ(CLinkStatic::kNormalTextColor, link.GetTextColor());
  EXPECT_EQ((DWORD)CFontStatic::kStyleUnderline, link.GetFontStyleSetMask());
  EXPECT_EQ(0u, link.GetFontStyleClearMask());
  EXPECT_NE(nullptr, link.GetCursorHandle());
  EXPECT_FALSE(link.IsHovered());
  EXPECT_TRUE(link.GetAddress().IsEmpty());
}

TEST_F(LinkTest, BindingAddsNotifyAndGivesAnUnderlinedCopyOfTheFont) {
  CLinkStatic link;
  Bind(kWeb, link);
  EXPECT_TRUE(::GetWindowLongA(Item(kWeb), GWL_STYLE) & SS_NOTIFY);
  ASSERT_NE(nullptr, link.GetOwnFont());
  LOGFONTA own = {}, dialog = {};
  ::GetObjectA(link.GetOwnFont(), sizeof(own), &own);
  ::GetObjectA((HFONT)::SendMessageA(m_dialog->GetSafeHwnd(), WM_GETFONT, 0, 0), sizeof(dialog), &dialog);
  EXPECT_EQ(1, own.lfUnderline);
  EXPECT_EQ(dialog.lfHeight, own.lfHeight);
  EXPECT_STREQ(dialog.lfFaceName, own.lfFaceName);
}

struct AddressCase {
  const char* windowText;
  const char* address;
};

const AddressCase kAddressCases[] = {
    {"www.example.com", "http://www.example.com"},
    {"WWW.example.com", "WWW.example.com"},
    {"http://www.example.com", "http://www.example.com"},
    {"ww", "ww"},
    {"w", "w"},
    {"wwwx", "http://wwwx"},
    {"", ""},
};

TEST_F(LinkTest, AWindowTextBeginningWithWwwGetsThePrefixInAddressAndTooltip) {
  for (const AddressCase& c : kAddressCases) {
    SCOPED_TRACE(c.windowText);
    ::SetWindowTextA(Item(kSecond), c.windowText);
    auto link = std::make_unique<CLinkStatic>();
    Bind(kSecond, *link);
    EXPECT_STREQ(c.address, (LPCTSTR)link->GetAddress());
    EXPECT_EQ(c.address, ToolText(*link));
    EXPECT_EQ(c.windowText, WindowText(Item(kSecond)));  // the label shows its text unchanged
    link->UnsubclassWindow();
  }
}

TEST_F(LinkTest, AnAddressSetBeforeBindingWinsAndGetsNoSecondPrefix) {
  CLinkStatic link;
  link.SetAddress("www.mine.example");
  EXPECT_STREQ("http://www.mine.example", (LPCTSTR)link.GetAddress());
  Bind(kWeb, link);
  EXPECT_STREQ("http://www.mine.example", (LPCTSTR)link.GetAddress());
  EXPECT_EQ("http://www.mine.example", ToolText(link));
  EXPECT_EQ("www.example.com", WindowText(Item(kWeb)));
}

TEST_F(LinkTest, SetAddressAfterBindingUpdatesTheTooltip) {
  CLinkStatic link;
  Bind(kHttp, link);
  EXPECT_EQ("http://example.org", ToolText(link));
  link.SetAddress("www.other.example");
  EXPECT_STREQ("http://www.other.example", (LPCTSTR)link.GetAddress());
  EXPECT_EQ("http://www.other.example", ToolText(link));
}

TEST_F(LinkTest, TheToolCoversTheClientRectangleAtBinding) {
  CLinkStatic link;
  Bind(kWeb, link);
  RECT client;
  ::GetClientRect(link.GetSafeHwnd(), &client);
  ::MoveWindow(link.GetSafeHwnd(), 0, 0, 300, 40, TRUE);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = link.GetSafeHwnd();
  ti.uId = CLinkStatic::kToolId;
  ASSERT_TRUE(::SendMessageA(link.GetToolTip().GetSafeHwnd(), TTM_GETTOOLINFOA, 0, (LPARAM)&ti));
  EXPECT_TRUE(::EqualRect(&client, &ti.rect));
  EXPECT_EQ(0u, ti.uFlags & TTF_SUBCLASS);
}

// ---------------------------------------------------------------------------------------
// Hover
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, EnteringTurnsOrangeAtOnceAndLeavingTurnsBlueAtTheNextTick) {
  const int timers = platform_test::LiveTimers();
  CLinkStatic link;
  link.SetTextColor(0x00123456);  // replaced by the hover logic
  Bind(kWeb, link);
  link.GetToolTip().Activate(FALSE);  // its own delay timers would be counted too
  MoveTo(link.GetSafeHwnd(), 5, 5);
  EXPECT_TRUE(link.IsHovered());
  EXPECT_EQ(CLinkStatic::kHoverTextColor, link.GetTextColor());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());

  // Moves while hovered change nothing; a tick with the pointer inside neither.
  MoveTo(link.GetSafeHwnd(), 8, 6);
  AdvanceAndPump(40);
  EXPECT_TRUE(link.IsHovered());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());

  // Out, over the dialog: still orange until the poll notices.
  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);
  EXPECT_TRUE(link.IsHovered());
  EXPECT_EQ(CLinkStatic::kHoverTextColor, link.GetTextColor());
  AdvanceAndPump(39);
  EXPECT_TRUE(link.IsHovered());
  AdvanceAndPump(1);
  EXPECT_FALSE(link.IsHovered());
  EXPECT_EQ(CLinkStatic::kNormalTextColor, link.GetTextColor());
  EXPECT_EQ(timers, platform_test::LiveTimers());
}

TEST_F(LinkTest, AtRestTheLinkIsUnderlinedBlueOnWhiteAndOrangeWhileHovered) {
  CLinkStatic link;
  Bind(kWeb, link);
  link.SetBackgroundColor(0x00FFFFFF);
  Pump();
  HWND wnd = link.GetSafeHwnd();
  RECT rc;
  ::GetClientRect(wnd, &rc);
  EXPECT_EQ(kWhite, PixelOf(wnd, rc.right - 1, rc.bottom - 1));
  EXPECT_GT(LongestRun(wnd, kBlue), 40);  // the underline under "www.example.com"
  EXPECT_EQ(0, Count(wnd, kOrange));

  MoveTo(wnd, 5, 5);
  EXPECT_GT(LongestRun(wnd, kOrange), 40);
  EXPECT_EQ(0, Count(wnd, kBlue));
  EXPECT_EQ(kWhite, PixelOf(wnd, rc.right - 1, rc.bottom - 1));

  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);
  AdvanceAndPump(40);
  EXPECT_GT(LongestRun(wnd, kBlue), 40);
  EXPECT_EQ(0, Count(wnd, kOrange));
}

TEST_F(LinkTest, ABlinkingLinkKeepsItsBlinkTimerApartFromTheHoverPoll) {
  const int timers = platform_test::LiveTimers();
  CLinkStatic link;
  link.SetTextBlinkColors(0x000000AA, 0x0000BB00);
  link.SetBlinkText(TRUE);
  link.SetBlinkInterval(100);
  Bind(kWeb, link);
  link.GetToolTip().Activate(FALSE);  // its own delay timers would be counted too
  ASSERT_EQ(CLinkStatic::kLinkBlinkTimerId, link.GetBlinkTimer());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());

  MoveTo(link.GetSafeHwnd(), 5, 5);
  EXPECT_EQ(timers + 2, platform_test::LiveTimers());
  // Poll ticks do not flip the phase; blink ticks do.
  for (int i = 0; i < 2; ++i) AdvanceAndPump(40);
  EXPECT_EQ(0u, link.GetBlinkPhase());
  AdvanceAndPump(20);  // 100 ms
  EXPECT_EQ(1u, link.GetBlinkPhase());

  // Leaving stops the poll only.
  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);
  AdvanceAndPump(20);  // the poll tick at 120 ms
  EXPECT_FALSE(link.IsHovered());
  EXPECT_EQ(CLinkStatic::kLinkBlinkTimerId, link.GetBlinkTimer());
  EXPECT_EQ(timers + 1, platform_test::LiveTimers());
  AdvanceAndPump(80);  // 200 ms
  EXPECT_EQ(0u, link.GetBlinkPhase());
  AdvanceAndPump(100);
  EXPECT_EQ(1u, link.GetBlinkPhase());
}

TEST_F(LinkTest, TheTooltipShowsTheAddressAfterItsDelay) {
  CLinkStatic link;
  Bind(kWeb, link);
  HWND tip = link.GetToolTip().GetSafeHwnd();
  const size_t shown = headless::Windows().size();
  const POINT pointer = ScreenPoint(link.GetSafeHwnd(), 5, 5);
  MoveTo(link.GetSafeHwnd(), 5, 5);
  const LRESULT delay = ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0);
  AdvanceAndPump((uint64_t)delay - 1);
  EXPECT_FALSE(::IsWindowVisible(tip));
  AdvanceAndPump(1);
  ASSERT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(shown + 1, headless::Windows().size());

  RECT rect;
  ::GetWindowRect(tip, &rect);
  EXPECT_GE(rect.left, pointer.x);  // below and right of the pointer, close to it
  EXPECT_LE(rect.left, pointer.x + 32);
  EXPECT_GT(rect.top, pointer.y);
  EXPECT_LE(rect.top, pointer.y + 32);
  const std::vector<std::string> ink = TipInk(tip);
  ASSERT_GT(ink.size(), 5u);
  EXPECT_EQ(TextInk("http://www.example.com", (HFONT)::SendMessageA(tip, WM_GETFONT, 0, 0)), ink);

  headless::Click(pointer.x, pointer.y);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(tip));
  EXPECT_EQ(1u, m_shell.size());
}

TEST_F(LinkTest, LeavingTheLabelForTheDialogHidesTheTipAndStopsEveryTimer) {
  const int timers = platform_test::LiveTimers();
  CLinkStatic link;
  Bind(kWeb, link);
  HWND tip = link.GetToolTip().GetSafeHwnd();
  MoveTo(link.GetSafeHwnd(), 5, 5);
  AdvanceAndPump(1000);
  ASSERT_TRUE(::IsWindowVisible(tip));

  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);  // the dialog's moves reach neither label nor tip
  AdvanceAndPump(100);
  EXPECT_FALSE(::IsWindowVisible(tip));
  EXPECT_FALSE(link.IsHovered());
  EXPECT_EQ(timers, platform_test::LiveTimers());

  MoveTo(link.GetSafeHwnd(), 6, 6);
  AdvanceAndPump(1000);
  EXPECT_TRUE(::IsWindowVisible(tip)) << "back on the label, the tip comes again";
}

// ---------------------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, TheHandCursorIsShownOverTheLink) {
  CLinkStatic link;
  Bind(kWeb, link);
  MoveTo(link.GetSafeHwnd(), 5, 5);
  EXPECT_EQ(link.GetCursorHandle(), ::GetCursor());
  display::Image image;
  ASSERT_TRUE(headless::CursorImage(&image));
  EXPECT_EQ(32, image.width);
  EXPECT_EQ(5, image.hotX);  // cursor 233 of the test resources
  EXPECT_EQ(0, image.hotY);
}

class CLinkWithoutCursor : public CLinkStatic {
 public:
  CLinkWithoutCursor() { m_cursor = NULL; }
};

TEST_F(LinkTest, WithoutACursorSetCursorReturnsFalseAndSetsNone) {
  CLinkWithoutCursor link;
  Bind(kWeb, link);
  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);
  HCURSOR before = ::GetCursor();
  EXPECT_FALSE(::SendMessageA(link.GetSafeHwnd(), WM_SETCURSOR, (WPARAM)link.GetSafeHwnd(),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(before, ::GetCursor());
  MoveTo(link.GetSafeHwnd(), 5, 5);
  display::SystemCursor system;
  EXPECT_TRUE(headless::CursorIsSystem(&system));  // the standard arrow stays
}

// ---------------------------------------------------------------------------------------
// Click
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, AClickOpensTheAddressThroughTheShell) {
  CLinkStatic link;
  Bind(kWeb, link);
  POINT p = ScreenPoint(link.GetSafeHwnd(), 5, 5);
  headless::Click(p.x, p.y);  // the first move lights it: orange
  Pump();
  ASSERT_EQ(1u, m_shell.size());
  EXPECT_EQ(nullptr, m_shell[0].owner);
  EXPECT_EQ("open", m_shell[0].verb);
  EXPECT_EQ("http://www.example.com", m_shell[0].file);
  EXPECT_FALSE(m_shell[0].parameters);
  EXPECT_FALSE(m_shell[0].directory);
  EXPECT_EQ(SW_SHOW, m_shell[0].show);

  // Again once blue.
  MoveTo(m_dialog->GetSafeHwnd(), 300, 200);
  AdvanceAndPump(40);
  ASSERT_FALSE(link.IsHovered());
  ::SendMessageA(m_dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kWeb, STN_CLICKED), (LPARAM)link.GetSafeHwnd());
  ASSERT_EQ(2u, m_shell.size());
  EXPECT_EQ("http://www.example.com", m_shell[1].file);
}

// ---------------------------------------------------------------------------------------
// The keyboard
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, TheLinkIsATabStopThatWantsEnterForItself) {
  CLinkStatic link;
  Bind(kWeb, link);
  EXPECT_TRUE(link.GetStyle() & WS_TABSTOP);
  struct {
    UINT message;
    WPARAM key;
    bool wanted;
  } cases[] = {{WM_KEYDOWN, VK_RETURN, true},
               {WM_KEYDOWN, VK_TAB, false},
               {WM_KEYDOWN, VK_ESCAPE, false},
               {WM_KEYDOWN, VK_SPACE, false},
               {WM_CHAR, VK_RETURN, false}};
  for (const auto& c : cases) {
    MSG msg = {link.GetSafeHwnd(), c.message, c.key, 1, 0, {0, 0}};
    LRESULT code = link.SendMessage(WM_GETDLGCODE, c.key, (LPARAM)&msg);
    EXPECT_EQ(c.wanted, (code & DLGC_WANTMESSAGE) != 0) << c.message << "/" << c.key;
    EXPECT_TRUE(code & DLGC_STATIC) << "still a label";
  }
  EXPECT_FALSE(link.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE);
}

TEST_F(LinkTest, EnterOrSpaceOpensTheAddressOnceWhileHeld) {
  CLinkStatic link;
  Bind(kWeb, link);
  const LPARAM repeat = 0x40000001;
  struct {
    WPARAM key;
    size_t opened;
  } cases[] = {{VK_RETURN, 1}, {VK_SPACE, 1}, {'A', 0}};
  for (const auto& c : cases) {
    m_shell.clear();
    link.SendMessage(WM_KEYDOWN, c.key, 1);
    link.SendMessage(WM_KEYDOWN, c.key, repeat);
    ASSERT_EQ(c.opened, m_shell.size()) << c.key;
    if (c.opened) {
      EXPECT_EQ("open", m_shell[0].verb);
      EXPECT_EQ("http://www.example.com", m_shell[0].file);
    }
  }
}

// The mark: a frame of the selection colour one pixel around the label, on the dialog,
// while the link has the focus and the dialog shows the focus cues; the label's own pixels
// stay as they are.
TEST_F(LinkTest, TheFocusMarkFramesTheLinkWhileItHasTheFocusAndTheCuesShow) {
  CLinkStatic link;
  Bind(kWeb, link);
  const COLORREF mark = ::GetSysColor(COLOR_HIGHLIGHT);
  HWND dialog = m_dialog->GetSafeHwnd();
  RECT around;
  link.GetWindowRect(&around);
  ::MapWindowPoints(NULL, dialog, (POINT*)&around, 2);
  ::InflateRect(&around, 2, 2);
  auto corners = [&]() {
    int n = 0;
    n += PixelOf(dialog, around.left, around.top) == mark;
    n += PixelOf(dialog, around.right - 1, around.bottom - 1) == mark;
    n += PixelOf(dialog, (around.left + around.right) / 2, around.bottom - 1) == mark;
    return n;
  };
  const COLORREF inside = PixelOf(link.GetSafeHwnd(), 0, 0);
  link.SetFocus();
  Pump();
  EXPECT_EQ(0, corners()) << "the dialog was opened without the keyboard: the cues are hidden";
  m_dialog->SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  Pump();
  EXPECT_EQ(3, corners());
  EXPECT_EQ(inside, PixelOf(link.GetSafeHwnd(), 0, 0));
  ::SetFocus(dialog);
  Pump();
  EXPECT_EQ(0, corners()) << "the focus left";
}

TEST_F(LinkTest, AnEmptyAddressStillCallsTheShellWithAnEmptyFile) {
  ::SetWindowTextA(Item(kSecond), "");
  CLinkStatic link;
  Bind(kSecond, link);
  EXPECT_EQ("", ToolText(link));
  link.OpenAddress();
  ASSERT_EQ(1u, m_shell.size());
  EXPECT_EQ("", m_shell[0].file);
  EXPECT_EQ("open", m_shell[0].verb);
}

// ---------------------------------------------------------------------------------------
// Ownership
// ---------------------------------------------------------------------------------------

TEST_F(LinkTest, DestroyingTheLinkReleasesItsWindowsAndObjects) {
  const int windows = platform_test::LiveWindows();
  const int objects = platform_test::LiveGdiObjects();
  const int timers = platform_test::LiveTimers();
  {
    CLinkStatic link;
    Bind(kWeb, link);
    link.SetBackgroundColor(0x00FFFFFF);
    MoveTo(link.GetSafeHwnd(), 5, 5);
    AdvanceAndPump(2000);  // the tip shows and hides again
    EXPECT_EQ(windows + 1, platform_test::LiveWindows());  // the tooltip
  }
  EXPECT_EQ(windows - 1, platform_test::LiveWindows());  // the label and its tooltip went
  EXPECT_EQ(objects, platform_test::LiveGdiObjects());
  EXPECT_EQ(timers, platform_test::LiveTimers());
}

}  // namespace
