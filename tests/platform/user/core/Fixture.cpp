#include "Fixture.h"

#include <algorithm>

namespace usertest {

UserTest* UserTest::current = nullptr;
const char* const UserTest::kClass = "UserTestWindow";
const char* const UserTest::kPlainClass = "UserTestPlain";

namespace {

// Messages of the hit test and cursor kind come with every mouse event; they are logged only
// when a test asks for them by name.
bool Noisy(UINT m) { return m == WM_NCHITTEST || m == WM_SETCURSOR || m == WM_GETTEXT || m == WM_GETTEXTLENGTH; }

}  // namespace

LRESULT CALLBACK UserTest::Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  UserTest* t = current;
  if (t) {
    t->log_.push_back(Logged{h, m, w, l});
    auto it = t->behaviour.find(h);
    LRESULT r = 0;
    if (it != t->behaviour.end()) {
      Behaviour b = it->second;  // the behaviour may replace itself
      if (b(h, m, w, l, &r)) return r;
    } else if (t->beforeCreate) {
      Behaviour b = t->beforeCreate;
      if (b(h, m, w, l, &r)) return r;
    }
  }
  return DefWindowProcA(h, m, w, l);
}

void UserTest::SetUp() {
  platform_test::ResetWindowManager();
  display::Reset();
  display::UseHeadless(800, 600);
  ASSERT_NE(headless::Get(), nullptr);
  headless::SetIdleHandler(nullptr);
  current = this;
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    WNDCLASSA plain{};
    plain.lpfnWndProc = Proc;
    plain.lpszClassName = kPlainClass;
    ASSERT_NE(RegisterClassA(&plain), 0);
    registered = true;
  }
  startDCs = gdi::LiveObjects(OBJ_DC);
}

void UserTest::TearDown() {
  // Behaviours may refer to the test's locals, which are gone now.
  behaviour.clear();
  beforeCreate = nullptr;
  platform_test::ResetWindowManager();
  EXPECT_EQ(platform_test::LiveWindows(), 0);
  EXPECT_EQ(platform_test::LiveTimers(), 0);
  EXPECT_EQ(gdi::LiveObjects(OBJ_DC), startDCs);
  current = nullptr;
  display::Reset();
}

HWND UserTest::Top(int x, int y, int w, int h, DWORD style, const char* cls, HWND owner) {
  HWND hwnd = CreateWindowExA(0, cls ? cls : kClass, "top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

HWND UserTest::Child(HWND parent, int x, int y, int w, int h, DWORD style, int id, const char* cls) {
  HWND hwnd = CreateWindowExA(0, cls ? cls : kClass, "child", style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

void UserTest::Pump() {
  MSG m;
  for (int guard = 0; guard < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void UserTest::RunUntilIdle() {
  // With no idle handler the headless display ends a wait that has no deadline with Quit.
  MSG m;
  for (int guard = 0; guard < 10000 && GetMessageA(&m, nullptr, 0, 0) > 0; ++guard) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

int UserTest::DisplayIdOf(HWND top) {
  // The display window is the one whose title is the window's text; tests give each top-level
  // window its own text when they need its display id.
  char text[256];
  GetWindowTextA(top, text, sizeof text);
  for (int id : headless::Windows())
    if (headless::Title(id) == text) return id;
  return 0;
}

std::vector<Logged> UserTest::Log(std::vector<UINT> only) const {
  std::vector<Logged> out;
  for (const Logged& l : log_) {
    bool listed = std::find(only.begin(), only.end(), l.msg) != only.end();
    if (only.empty() ? !Noisy(l.msg) : listed) out.push_back(l);
  }
  return out;
}

std::vector<UINT> UserTest::Msgs(std::vector<UINT> only) const {
  std::vector<UINT> out;
  for (const Logged& l : Log(only)) out.push_back(l.msg);
  return out;
}

std::vector<UINT> UserTest::MsgsOf(HWND h, std::vector<UINT> only) const {
  std::vector<UINT> out;
  for (const Logged& l : Log(only))
    if (l.hwnd == h) out.push_back(l.msg);
  return out;
}

int UserTest::Count(HWND h, UINT msg) const {
  int n = 0;
  for (const Logged& l : log_)
    if (l.hwnd == h && l.msg == msg) ++n;
  return n;
}

}  // namespace usertest
