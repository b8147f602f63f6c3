/*
 * Gives each framework test a fresh headless 1024 x 768 display and window manager. On teardown it
 * clears the idle and message-box hooks and the temporary maps, then empties the message queue, so
 * nothing one test leaves behind reaches the next.
 */
#include "WindowFixture.h"

void WindowTest::SetUp() {
  display::UseHeadless(1024, 768);
  platform_test::ResetWindowManager();
}

void WindowTest::TearDown() {
  headless::SetIdleHandler(nullptr);
  platform_test::SetMessageBoxHook(nullptr);
  platform_test::ResetWindowManager();
  framework_test::DeleteTempMaps();
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
}

void WindowTest::OnIdle(std::vector<std::function<void()>> steps) {
  m_steps = std::move(steps);
  m_next = 0;
  // The handler returns false once every step has run; until then each idle call runs exactly one
  // step and moves `m_next` on.
  headless::SetIdleHandler([this]() {
    if (m_next >= m_steps.size()) return false;
    m_steps[m_next++]();
    return true;
  });
}

HWND WindowTest::MakeTopLevel(const char* title) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), (HBRUSH)::GetStockObject(WHITE_BRUSH));
  return ::CreateWindowExA(0, cls, title, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200, NULL, NULL,
                           NULL, NULL);
}

void WindowTest::Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    // A WM_QUIT in the queue is dropped here rather than dispatched.
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}
