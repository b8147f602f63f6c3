#include "MenuFixture.h"

#include "display/Display.h"
#include "display/headless/Headless.h"

void MenuFixture::SetUp() {
  display::UseHeadless(1024, 768);
  platform_test::SetShellExecuteHook([this](HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                            INT show) {
    ShellCall call;
    call.verb = verb ? verb : "(null)";
    call.file = file ? file : "(null)";
    call.parametersNull = parameters == nullptr;
    call.parameters = parameters ? parameters : "";
    call.directory = directory ? directory : "(null)";
    call.show = show;
    m_shellCalls.push_back(call);
    m_events.push_back("shell");
    return reinterpret_cast<HINSTANCE>(m_shellResult);
  });
  platform_test::SetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR caption, UINT type) {
    m_boxCalls.push_back(BoxCall{text ? text : "", caption ? caption : "", type});
    m_events.push_back("box");
    if (m_onBox) {
      std::function<void()> once = m_onBox;
      m_onBox = nullptr;
      once();
    }
    return IDOK;
  });
  platform_test::SetSleepHook([this](DWORD ms) {
    m_sleeps.push_back(ms);
    m_events.push_back("sleep " + std::to_string(ms));
  });
}

void MenuFixture::TearDown() {
  headless::SetIdleHandler(nullptr);
  platform_test::SetShellExecuteHook(nullptr);
  platform_test::SetMessageBoxHook(nullptr);
  platform_test::SetSleepHook(nullptr);
  platform_test::ResetWindowManager();
}

INT_PTR MenuFixture::RunMenu(CMenuDialog& dlg, std::vector<std::function<void()>> steps) {
  size_t next = 0;
  headless::SetIdleHandler([&]() {
    if (next >= steps.size()) return false;
    steps[next++]();
    return true;
  });
  INT_PTR result = dlg.DoModal();
  headless::SetIdleHandler(nullptr);
  EXPECT_EQ(next, steps.size()) << "the menu ended before its script did";
  return result;
}

void MenuFixture::PostClick(CMenuDialog& dlg, int id) {
  HWND button = ::GetDlgItem(dlg.GetSafeHwnd(), id);
  ::PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

void MenuFixture::PressClose(CMenuDialog& dlg) {
  HWND close = ::GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL);
  ::PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)close);
}
