// The menu from the keyboard on the headless display: the Tab order, the focus cues that
// show once the keyboard is used (and never for the mouse alone), and Enter, Space, Escape
// and Alt+F4.
#include <cstdint>
#include <vector>

#include "MenuFixture.h"
#include "display/Display.h"
#include "display/headless/Headless.h"
#include "resource.h"

namespace {

// The menu's client area as the display shows it.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

int MenuWindow() {
  int found = 0;
  for (int id : headless::Windows())
    if (headless::Title(id) == kMenuTitle && found == 0) found = id;
  return found;
}

Shot TakeShot() {
  Shot shot;
  int x = 0, y = 0;
  int id = MenuWindow();
  headless::Geometry(id, x, y, shot.width, shot.height);
  for (int j = 0; j < shot.height; ++j)
    for (int i = 0; i < shot.width; ++i) shot.pixels.push_back(headless::PixelAt(id, i, j));
  return shot;
}

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class MenuKeyboardTest : public MenuFixture {
 protected:
  static HWND Item(CMenuDialog& dlg, int id) { return ::GetDlgItem(dlg.GetSafeHwnd(), id); }
  static CRect RectOf(CMenuDialog& dlg, int id) {
    CRect rect;
    ::GetWindowRect(Item(dlg, id), &rect);
    dlg.ScreenToClient(&rect);
    return rect;
  }
  static POINT CentreOf(CMenuDialog& dlg, int id) {
    CRect rect;
    ::GetWindowRect(Item(dlg, id), &rect);
    return POINT{rect.CenterPoint().x, rect.CenterPoint().y};
  }
  // The pixels that differ between two shots and lie outside every rectangle given.
  static int DifferencesOutside(const Shot& a, const Shot& b, const std::vector<CRect>& allowed) {
    int outside = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        if (a.At(x, y) == b.At(x, y)) continue;
        bool inside = false;
        for (const CRect& r : allowed) inside = inside || r.PtInRect(CPoint(x, y));
        outside += inside ? 0 : 1;
      }
    return outside;
  }
  static int DifferencesInside(const Shot& a, const Shot& b, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return n;
  }
};

// From "Close" (where the focus starts) Tab goes down the page: the four shown buttons, the
// link, and back to "Close"; Shift+Tab goes back up. The hidden button is never reached.
TEST_F(MenuKeyboardTest, TabAndShiftTabVisitTheControlsInReadingOrder) {
  const int forward[] = {IDC_BUTTON_PRODUCT, IDC_BUTTON_QUICKTIME, IDC_BUTTON_TUTORIAL, IDC_BUTTON_MOVIES,
                         IDC_LINK,           IDCANCEL};
  const int backward[] = {IDC_LINK, IDC_BUTTON_MOVIES, IDC_BUTTON_TUTORIAL, IDC_BUTTON_QUICKTIME, IDC_BUTTON_PRODUCT,
                          IDCANCEL};
  std::vector<unsigned> keys(std::size(forward), 0);  // the modifiers of each Tab
  keys.resize(keys.size() + std::size(backward), display::kModShift);
  CMenuDialog dlg;
  std::vector<int> visited;
  std::vector<std::function<void()>> steps;
  for (size_t k = 0; k <= keys.size(); ++k)
    steps.push_back([&, k] {
      if (k == 0) EXPECT_EQ(::GetFocus(), Item(dlg, IDCANCEL));
      if (k > 0) visited.push_back(::GetDlgCtrlID(::GetFocus()));
      if (k < keys.size()) {
        headless::Key(VK_TAB, keys[k]);
      } else {
        PressClose(dlg);
      }
    });
  RunMenu(dlg, steps);
  std::vector<int> expected(std::begin(forward), std::end(forward));
  expected.insert(expected.end(), std::begin(backward), std::end(backward));
  EXPECT_EQ(visited, expected);
  EXPECT_TRUE(m_shellCalls.empty());
}

// The first Tab shows the focus cues: the first button gets its frame, and the only other
// pixels that change are those of "Close", which gave the focus away. On the link the frame
// stands around it, and the buttons passed on the way are as they were.
TEST_F(MenuKeyboardTest, AfterTabTheFocusMarkShowsAtTheFocusedControlOnly) {
  CMenuDialog dlg;
  Shot rest, onButton, onLink;
  CRect close, product, link;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    close = RectOf(dlg, IDCANCEL);
    product = RectOf(dlg, IDC_BUTTON_PRODUCT);
    link = RectOf(dlg, IDC_LINK);
    rest = TakeShot();
    EXPECT_TRUE(dlg.SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) << "opened without the keyboard";
    headless::Key(VK_TAB);
  });
  steps.push_back([&] {
    onButton = TakeShot();
    for (int i = 0; i < 4; ++i) headless::Key(VK_TAB);
  });
  steps.push_back([&] {
    ASSERT_EQ(::GetFocus(), Item(dlg, IDC_LINK));
    onLink = TakeShot();
    PressClose(dlg);
  });
  RunMenu(dlg, steps);
  const uint32_t mark = Rgb(::GetSysColor(COLOR_HIGHLIGHT));

  EXPECT_EQ(DifferencesOutside(rest, onButton, {close, product}), 0);
  EXPECT_GT(DifferencesInside(rest, onButton, product), 4 * (product.Width() - 4)) << "a frame two pixels wide";
  for (const CPoint& p : {CPoint(product.left + 1, product.top + 1), CPoint(product.right - 3, product.bottom - 3)})
    EXPECT_EQ(onButton.At(p.x, p.y), mark) << p.x << "," << p.y;
  EXPECT_EQ(onButton.At(product.left, product.top), rest.At(product.left, product.top)) << "the edge stays";

  CRect around = link;
  around.InflateRect(2, 2);
  EXPECT_EQ(DifferencesOutside(rest, onLink, {close, around}), 0);
  EXPECT_EQ(onLink.At(around.left, around.top), mark);
  EXPECT_EQ(onLink.At(around.right - 1, around.bottom - 1), mark);
  EXPECT_EQ(DifferencesInside(rest, onLink, link), 0) << "the label itself is drawn as before";
}

// A mouse user never sees a focus mark: after a click on a button (which takes the focus)
// and on the link, with the pointer back on the picture, the button and the link look as at
// rest.
TEST_F(MenuKeyboardTest, TheMouseAloneNeverShowsTheFocusMark) {
  CMenuDialog dlg;
  Shot rest, after;
  POINT picture{}, product{}, link{};
  CRect productRect, linkRect;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    productRect = RectOf(dlg, IDC_BUTTON_PRODUCT);
    linkRect = RectOf(dlg, IDC_LINK);
    rest = TakeShot();
    CRect r;
    dlg.GetWindowRect(&r);
    picture = POINT{r.left + 300, r.top + 20};
    product = CentreOf(dlg, IDC_BUTTON_PRODUCT);
    link = CentreOf(dlg, IDC_LINK);
    headless::Click(product.x, product.y);
  });
  steps.push_back([&] { headless::MouseMove(picture.x, picture.y); });
  steps.push_back([&] { headless::Click(link.x, link.y); });
  steps.push_back([&] {
    headless::MouseMove(picture.x, picture.y);
    headless::Advance(6000);  // the link's pointer poll and tooltip are over
  });
  steps.push_back([&] {
    EXPECT_EQ(::GetFocus(), Item(dlg, IDC_BUTTON_PRODUCT)) << "the click took the focus";
    after = TakeShot();
    PressClose(dlg);
  });
  RunMenu(dlg, steps);
  ASSERT_EQ(m_shellCalls.size(), 2u) << "the button's command and the link's address";
  CRect around = linkRect;
  around.InflateRect(2, 2);
  EXPECT_EQ(DifferencesInside(rest, after, productRect), 0);
  EXPECT_EQ(DifferencesInside(rest, after, around), 0);
}

// Enter and Space on a focused button run its command as a click does; on the link they hand
// its address to the shell.
TEST_F(MenuKeyboardTest, EnterAndSpaceActivateTheFocusedButtonOrLink) {
  struct Case {
    int tabs;
    int key;
    const char* verb;
    const char* file;
  };
  const Case cases[] = {
      {1, VK_RETURN, "open", "setup.exe"},       {1, VK_SPACE, "open", "setup.exe"},
      {4, VK_RETURN, "explore", "Movies"},       {4, VK_SPACE, "explore", "Movies"},
      {5, VK_RETURN, "open", "http://www.quillmoor.example"},
      {5, VK_SPACE, "open", "http://www.quillmoor.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tabs) + " tabs, key " + std::to_string(c.key));
    m_shellCalls.clear();
    CMenuDialog dlg;
    INT_PTR result = RunMenu(dlg, {[&] {
                                     for (int i = 0; i < c.tabs; ++i) headless::Key(VK_TAB);
                                     headless::Key(c.key);
                                   },
                                   [&] { PressClose(dlg); }});
    EXPECT_EQ(result, IDCANCEL) << "the key did not close the menu";
    ASSERT_EQ(m_shellCalls.size(), 1u);
    EXPECT_EQ(m_shellCalls[0].verb, c.verb);
    EXPECT_EQ(m_shellCalls[0].file, c.file);
  }
}

TEST_F(MenuKeyboardTest, EscapeAndAltF4Close) {
  const struct {
    int key;
    unsigned mods;
  } cases[] = {{VK_ESCAPE, 0}, {VK_F4, display::kModAlt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CMenuDialog dlg;
    EXPECT_EQ(RunMenu(dlg, {[&] { headless::Key(c.key, c.mods); }}), IDCANCEL);
  }
  EXPECT_TRUE(m_shellCalls.empty());
}

}  // namespace
