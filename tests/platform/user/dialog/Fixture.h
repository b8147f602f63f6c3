// What the dialog and control tests share: a fresh headless display and window manager per
// test, a recording dialog procedure, a plain parent window class, and message pumps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Testing.h"
#include "TemplateBuilder.h"
#include "Win32.h"
#include "display/Display.h"
#include "display/headless/Headless.h"
#include "user/Controls.h"

namespace dlgtest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// The dialog procedure of the tests calls this when set; FALSE otherwise.
inline std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& DlgHandler() {
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
  return handler;
}
inline std::vector<Logged>& DlgLog() {
  static std::vector<Logged> log;
  return log;
}
inline INT_PTR CALLBACK TestDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  DlgLog().push_back({h, m, w, l});
  return DlgHandler() ? DlgHandler()(h, m, w, l) : FALSE;
}

// A plain top-level or child window whose procedure logs and lets a test answer.
constexpr const char* kParentClass = "DlgTestParent";
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& ParentHandler() {
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
  return handler;
}
inline std::vector<Logged>& ParentLog() {
  static std::vector<Logged> log;
  return log;
}
inline COLORREF& ParentFill() {
  static COLORREF fill = RGB(10, 200, 30);
  return fill;
}
inline LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  ParentLog().push_back({h, m, w, l});
  LRESULT r = 0;
  if (ParentHandler() && ParentHandler()(h, m, w, l, r)) return r;
  if (m == WM_ERASEBKGND) {
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CreateSolidBrush(ParentFill());
    FillRect(reinterpret_cast<HDC>(w), &rc, b);
    DeleteObject(b);
    return TRUE;
  }
  return DefWindowProcA(h, m, w, l);
}

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_test::ResetWindowManager();
    display::Reset();
    display::UseHeadless(1024, 768);
    RegisterControlClasses();
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, kParentClass, &wc)) {
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = ParentProc;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.lpszClassName = kParentClass;
      RegisterClassA(&wc);
    }
    DlgHandler() = nullptr;
    DlgLog().clear();
    ParentHandler() = nullptr;
    ParentLog().clear();
    ParentFill() = RGB(10, 200, 30);
    m_gdiBefore = platform_test::LiveGdiObjects();
    m_iconsBefore = platform_test::LiveIcons();
  }
  void TearDown() override {
    platform_test::SetMessageBoxHook(nullptr);
    headless::SetIdleHandler(nullptr);
    DlgHandler() = nullptr;
    ParentHandler() = nullptr;
    platform_test::ResetWindowManager();
    display::Reset();
  }

  HWND CreateModeless(const TemplateBuilder& b, HWND parent = nullptr, LPARAM param = 0) {
    m_bytes.push_back(b.Build());
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), m_bytes.back().data(), parent, TestDlgProc, param);
  }
  INT_PTR RunModal(const TemplateBuilder& b, HWND parent = nullptr, LPARAM param = 0) {
    m_bytes.push_back(b.Build());
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), m_bytes.back().data(), parent, TestDlgProc, param);
  }

  HWND Parent(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION) {
    HWND p = CreateWindowExA(0, kParentClass, "parent", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(p, nullptr);
    return p;
  }

  // Handles what is queued, giving the dialog its keyboard.
  void Pump(HWND dlg = nullptr) {
    MSG m;
    for (int guard = 0; guard < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
      if (m.message == WM_QUIT) break;
      if (dlg && IsWindow(dlg) && IsDialogMessageA(dlg, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  void Advance(uint64_t ms, HWND dlg = nullptr) {
    headless::Advance(ms);
    Pump(dlg);
  }

  // The display window of the topmost shown top-level window.
  static int TopDisplayWindow() {
    std::vector<int> ids = headless::Windows();
    return ids.empty() ? 0 : ids.back();
  }
  // A COLORREF as the 0x00RRGGBB pixel of a surface.
  static uint32_t Px(COLORREF c) {
    return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  }
  // The pixel at a client position of a window, read from its top-level surface.
  static uint32_t PixelOf(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    int id = DisplayWindowOf(GetAncestor(h, GA_ROOT));
    int wx = 0, wy = 0, ww = 0, wh = 0;
    headless::Geometry(id, wx, wy, ww, wh);
    return headless::PixelAt(id, p.x - wx, p.y - wy);
  }
  // The shown display window at the place and size of a top-level window.
  static int DisplayWindowOf(HWND top) {
    RECT r{};
    GetWindowRect(top, &r);
    std::vector<int> ids = headless::Windows();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      int x = 0, y = 0, w = 0, h = 0;
      headless::Geometry(*it, x, y, w, h);
      if (x == r.left && y == r.top && w == r.right - r.left && h == r.bottom - r.top) return *it;
    }
    return 0;
  }
  // The centre of a window on the screen.
  static POINT Centre(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static std::vector<UINT> Messages(const std::vector<Logged>& log, HWND h, std::vector<UINT> only) {
    std::vector<UINT> out;
    for (const Logged& l : log) {
      if (h && l.hwnd != h) continue;
      for (UINT m : only) {
        if (l.msg == m) out.push_back(m);
      }
    }
    return out;
  }
  static int Count(const std::vector<Logged>& log, UINT msg, std::function<bool(const Logged&)> pred = nullptr) {
    int n = 0;
    for (const Logged& l : log) {
      if (l.msg == msg && (!pred || pred(l))) ++n;
    }
    return n;
  }
  static int Commands(const std::vector<Logged>& log, int id, int code) {
    return Count(log, WM_COMMAND, [&](const Logged& l) { return LOWORD(l.wParam) == id && HIWORD(l.wParam) == code; });
  }

  int m_gdiBefore = 0;
  int m_iconsBefore = 0;
  std::vector<std::vector<uint8_t>> m_bytes;
};

}  // namespace dlgtest
