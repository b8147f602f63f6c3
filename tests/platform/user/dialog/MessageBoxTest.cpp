// The message box: the test hook, a real box answered by keys and the close box, its icon,
// its layout, its owner, and boxes opened inside boxes.
#include <string>

#include "Fixture.h"
#include "gdi/Gdi.h"

namespace {

using namespace dlgtest;

// MessageBoxA blocks in its own loop, so each test feeds the box input from inside that loop
// through the headless idle handler that Script installs; TearDown clears that handler.
class MessageBoxTest : public DialogFixture {
 protected:
  // The box that holds the focus.
  static HWND Box() {
    HWND f = GetFocus();
    // The root of the focused control is taken as the box; with no focus there is no box and the
    // result is null.
    return f ? GetAncestor(f, GA_ROOT) : nullptr;
  }
  // Runs `steps` one per idle moment of the box's loop (each may queue input).
  void Script(std::vector<std::function<void()>> steps) {
    // The steps live in members because the idle lambda captures only this and runs after Script
    // has returned, during the box's loop.
    m_steps = std::move(steps);
    m_next = 0;
    headless::SetIdleHandler([this]() {
      // Once every step has run the handler answers false and queues nothing more, leaving the box
      // to the input the last step queued.
      if (m_next >= m_steps.size()) return false;
      m_steps[m_next++]();
      return true;
    });
  }
  static void ClickButton(HWND box, int id) {
    // Clicks the screen centre of the control with the given id through the headless input, as a
    // user would.
    POINT c = Centre(GetDlgItem(box, id));
    headless::Click(c.x, c.y);
  }
  std::vector<std::function<void()>> m_steps;
  size_t m_next = 0;
};

TEST_F(MessageBoxTest, HookReplacesTheBox) {
  // Starts non-null, so the check below proves the hook was given a null owner rather than the
  // variable keeping its start value.
  HWND seenOwner = reinterpret_cast<HWND>(1);
  std::string seenText, seenCaption;
  UINT seenType = 0;
  platform_test::SetMessageBoxHook([&](HWND o, LPCSTR t, LPCSTR c, UINT ty) {
    seenOwner = o;
    seenText = t;
    seenCaption = c;
    seenType = ty;
    return 42;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK | MB_ICONERROR), 42);
  EXPECT_EQ(seenOwner, nullptr);
  EXPECT_EQ(seenText, "text");
  EXPECT_EQ(seenCaption, "caption");
  // MB_OK is zero, so MB_OK | MB_ICONERROR arrives as exactly MB_ICONERROR.
  EXPECT_EQ(seenType, static_cast<UINT>(MB_ICONERROR));
  // With the hook set, no window is created at all.
  EXPECT_EQ(platform_test::LiveWindows(), 0);
}

TEST_F(MessageBoxTest, KeysAndTheCloseBoxAnswer) {
  struct Case {
    const char* what;
    UINT type;
    std::vector<int> keys;  // 0: the close box
    int expected;
  } cases[] = {
      {"Enter on OK", MB_OK, {VK_RETURN}, IDOK},
      {"Space on OK", MB_OK, {VK_SPACE}, IDOK},
      {"Escape with only OK", MB_OK, {VK_ESCAPE}, IDOK},
      {"close box with only OK", MB_OK, {0}, IDOK},
      {"Escape on OK/Cancel", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {"close box on OK/Cancel", MB_OKCANCEL, {0}, IDCANCEL},
      {"Enter on OK/Cancel", MB_OKCANCEL, {VK_RETURN}, IDOK},
      {"Tab then Enter", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
      {"Yes/No ignores Escape", MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
      {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
  };
  // Each case installs a fresh script with one step per key, and Script resets the step index, so
  // cases cannot leak into each other.
  for (const Case& c : cases) {
    std::vector<std::function<void()>> steps;
    for (int k : c.keys) {
      steps.push_back([k]() {
        if (k == 0) {
          // The close box belongs to the display window whose geometry matches the box, as found
          // by DisplayWindowOf.
          headless::CloseBox(DisplayWindowOf(Box()));
        } else {
          headless::Key(k);
        }
      });
    }
    Script(steps);
    EXPECT_EQ(MessageBoxA(nullptr, "Something happened.", "Title", c.type), c.expected) << c.what;
    // Every box is destroyed by the time MessageBoxA returns.
    EXPECT_EQ(platform_test::LiveWindows(), 0) << c.what;
  }
  EXPECT_EQ(platform_test::LiveGdiObjects(), m_gdiBefore);
}

TEST_F(MessageBoxTest, TheBoxShowsCaptionIconTextAndADefaultOk) {
  HWND box = nullptr;
  Script({[&]() {
    box = Box();
    // A fatal assertion leaves only this lambda, so the test body checks box again after the call
    // returns.
    ASSERT_NE(box, nullptr);
    char text[64];
    GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ(text, "Welcome To Quillmoor");
    HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    GetWindowTextA(ok, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    // The icon static carries the system's error icon.
    bool iconFound = false;
    bool textFound = false;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      // STM_GETICON is sent to every child; only the icon static is expected to answer with the
      // system's error icon.
      if (reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0)) == gdi::SystemIcon(IDI_ERROR)) iconFound = true;
      char t[128];
      GetWindowTextA(c, t, sizeof t);
      if (std::string(t) == "Unable to Install Quillmoor.") textFound = true;
    }
    EXPECT_TRUE(iconFound);
    EXPECT_TRUE(textFound);
    // Centred on the screen.
    RECT r{}, work{};
    GetWindowRect(box, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // A tolerance of one pixel covers integer halving of odd widths and heights.
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
    headless::Key(VK_RETURN);
  }});
  EXPECT_EQ(MessageBoxA(nullptr, "Unable to Install Quillmoor.", "Welcome To Quillmoor", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_NE(box, nullptr);
}

TEST_F(MessageBoxTest, LongTextWrapsWithinFiveEighthsOfTheScreen) {
  std::string text;
  // Forty repetitions of a 15-character phrase give 600 characters, far wider than one line of the
  // box.
  for (int i = 0; i < 40; ++i) text += "wrapping words ";
  Script({[&]() {
    HWND box = Box();
    ASSERT_NE(box, nullptr);
    RECT r{};
    GetWindowRect(box, &r);
    // 1024 is the headless screen width set in SetUp; five eighths of it is 640, plus one pixel
    // for rounding.
    EXPECT_LE(r.right - r.left, 1024 * 5 / 8 + 1);
    int tallest = 0;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT cr{};
      GetClientRect(c, &cr);
      // A child's client bottom is its height, so a text static over 40 pixels tall holds several
      // wrapped lines.
      if (cr.bottom > tallest) tallest = cr.bottom;
    }
    EXPECT_GT(tallest, 40) << "several lines";
    headless::Key(VK_RETURN);
  }});
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "Wrap", MB_OK), IDOK);
}

TEST_F(MessageBoxTest, AnOwnerIsDisabledMeanwhile) {
  HWND owner = Parent(100, 100, 300, 200);
  // A second window, not named as owner, shows that only the owner is disabled.
  HWND other = Parent(500, 100, 100, 100);
  Script({[&]() {
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(other));
    HWND box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    RECT r{}, o{};
    GetWindowRect(box, &r);
    GetWindowRect(owner, &o);
    EXPECT_NEAR((r.left + r.right) / 2, (o.left + o.right) / 2, 1) << "centred on its owner";
    headless::Key(VK_RETURN);
  }});
  EXPECT_EQ(MessageBoxA(owner, "owned", "box", MB_OK), IDOK);
  // The owner is enabled again once the box has returned.
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// BM_CLICK makes the button send command 1000 to the menu window, whose handler opens an
// owner-less box; the first step clicks that button again from inside the box, nesting a second
// box, and the later steps close the inner box and then the outer one.
TEST_F(MessageBoxTest, WithoutAnOwnerACommandRunsInsideTheBox) {
  HWND menu = Parent(100, 100, 300, 200);
  HWND button = CreateWindowExA(0, "Button", "Go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, menu,
                                reinterpret_cast<HMENU>(1000), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  std::vector<std::string> events;
  // depth counts the boxes open at once, so the events show the nesting order.
  int depth = 0;
  ParentHandler() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m == WM_COMMAND && LOWORD(w) == 1000) {
      ++depth;
      events.push_back("open " + std::to_string(depth));
      int answer = MessageBoxA(nullptr, "failed", "Welcome", MB_OK | MB_ICONERROR);
      events.push_back("closed " + std::to_string(depth) + " " + std::to_string(answer));
      --depth;
      r = 0;
      return true;
    }
    return false;
  };
  HWND outer = nullptr;
  Script({
      [&]() {
        outer = Box();
        EXPECT_TRUE(IsWindowEnabled(menu)) << "an owner-less box disables nothing";
        POINT c = Centre(button);
        headless::Click(c.x, c.y);  // runs the command again, inside this box
      },
      [&]() {
        HWND inner = Box();
        EXPECT_NE(inner, outer);
        EXPECT_TRUE(IsWindow(outer));
        ClickButton(inner, IDOK);
      },
      [&]() { ClickButton(outer, IDOK); },
  });
  // Starts the chain; this call returns only after both boxes have closed.
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"open 1", "open 2", "closed 2 1", "closed 1 1"}));
  // The menu window and its button are the only windows left.
  EXPECT_EQ(platform_test::LiveWindows(), 2);
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsPostedAgain) {
  // The quit is posted from inside the box's loop; the box returns 0 and the quit, with its code
  // 3, is left queued for the caller.
  Script({[]() { PostQuitMessage(3); }});
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK), 0);
  MSG m{};
  EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_TRUE(MessageBeep(MB_ICONERROR));
}

}  // namespace
