#include "ControlsTest.h"

namespace controls_test {

namespace {

// The display window that shows a top-level window: the one at the same screen place.
int DisplayWindowOf(HWND root) {
  RECT rect;
  ::GetWindowRect(root, &rect);
  std::vector<int> ids = headless::Windows();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    int x = 0, y = 0, w = 0, h = 0;
    headless::Geometry(*it, x, y, w, h);
    if (x == rect.left && y == rect.top && w == rect.right - rect.left && h == rect.bottom - rect.top) {
      return *it;
    }
  }
  return 0;
}

}  // namespace

void Pump() {
  MSG msg;
  // Bounded: a test that keeps posting to itself fails instead of hanging.
  for (int i = 0; i < 10000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      break;
    }
    if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

void AdvanceAndPump(uint64_t ms) {
  headless::Advance(ms);
  Pump();
}

POINT ScreenPoint(HWND wnd, int x, int y) {
  POINT point = {x, y};
  ::ClientToScreen(wnd, &point);
  return point;
}

void MoveTo(HWND wnd, int x, int y) {
  POINT point = ScreenPoint(wnd, x, y);
  headless::MouseMove(point.x, point.y);
  Pump();
}

COLORREF PixelOf(HWND wnd, int x, int y) {
  HWND root = ::GetAncestor(wnd, GA_ROOT);
  POINT point = ScreenPoint(wnd, x, y);
  RECT rootRect;
  ::GetWindowRect(root, &rootRect);
  uint32_t rgb = headless::PixelAt(DisplayWindowOf(root), point.x - rootRect.left, point.y - rootRect.top);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void ControlsTest::SetUp() {
  display::UseHeadless();
  platform_test::ResetWindowManager();
}

void ControlsTest::TearDown() {
  platform_test::ResetWindowManager();
  platform_test::SetShellExecuteHook(nullptr);
}

}  // namespace controls_test
