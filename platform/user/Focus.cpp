// Capture, focus and activation; the cursor; system metrics.
#include <algorithm>

#include "gdi/Gdi.h"
#include "user/Internal.h"

namespace user {

namespace {

bool InTree(HWND root, HWND h) { return h && (h == root || IsChild(root, h)); }

void KillFocusIfIn(HWND root, HWND newFocus) {
  State& s = S();
  if (!W(s.focus) || !InTree(root, s.focus) || InTree(root, newFocus)) return;
  HWND old = s.focus;
  s.focus = nullptr;
  SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
}

bool CanActivate(HWND h, HWND leaving) {
  Window* w = W(h);
  if (!w || h == leaving || w->destroying || w->parent) return false;
  if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return false;
  if (w->exStyle & WS_EX_TOOLWINDOW) return false;
  if (w->owner && InTree(leaving, w->owner)) return false;
  return true;
}

}  // namespace

void ForgetWindow(HWND hwnd, bool notify) {
  State& s = S();
  if (s.capture == hwnd) {
    if (notify) {
      ReleaseCapture();
    } else {
      s.capture = nullptr;
      if (display::Display* d = Disp()) d->CaptureMouse(false);
    }
  }
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.trackLeave == hwnd) s.trackLeave = nullptr;
  if (s.lastDownWindow == hwnd) s.lastDownWindow = nullptr;
  if (!notify && s.active == hwnd) s.active = nullptr;
}

void SetActiveInternal(HWND hwnd, WPARAM how) {
  State& s = S();
  if (!W(hwnd) || s.active == hwnd) return;
  HWND prev = W(s.active) ? s.active : nullptr;
  s.active = hwnd;
  if (!s.appActive) return;  // remembered for when the program comes to the front
  ZOrderTop(hwnd);
  if (prev) {
    SendMessageA(prev, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(prev) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    if (s.active != hwnd) return;
  }
  if (!W(hwnd)) return;
  SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(prev));
  if (prev && s.active == hwnd) KillFocusIfIn(prev, nullptr);
}

void ActivateAfterLoss(HWND leaving) {
  State& s = S();
  HWND next = nullptr;
  if (Window* w = W(leaving); w && CanActivate(w->owner, leaving)) next = w->owner;
  if (!next)
    for (HWND t : s.topLevels)
      if (CanActivate(t, leaving)) {
        next = t;
        break;
      }
  if (next) {
    SetActiveInternal(next, WA_ACTIVE);
    return;
  }
  if (s.active != leaving) return;
  s.active = nullptr;
  if (!s.appActive || !W(leaving)) return;
  SendMessageA(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(leaving) ? 1 : 0), 0);
  KillFocusIfIn(leaving, nullptr);
}

void AppActivate(bool active, HWND window) {
  State& s = S();
  if (active) {
    if (s.appActive) {
      if (W(window)) SetActiveInternal(window, WA_ACTIVE);
      return;
    }
    s.appActive = true;
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops)
      if (W(t)) SendMessageA(t, WM_ACTIVATEAPP, TRUE, 0);
    HWND target = W(window) ? window : (W(s.active) ? s.active : nullptr);
    s.active = nullptr;
    if (target) SetActiveInternal(target, WA_ACTIVE);
    return;
  }
  if (!s.appActive) return;
  // Another program in front takes the mouse: a capture of ours ends with it (its window hears
  // WM_CAPTURECHANGED), as a press on that program would not reach us anyway.
  if (W(s.capture)) ReleaseCapture();
  HWND prev = W(s.active) ? s.active : nullptr;
  if (prev) SendMessageA(prev, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(prev) ? 1 : 0), 0);
  std::vector<HWND> tops = s.topLevels;
  for (HWND t : tops)
    if (W(t)) SendMessageA(t, WM_ACTIVATEAPP, FALSE, 0);
  if (W(s.focus)) {
    HWND f = s.focus;
    s.focus = nullptr;
    SendMessageA(f, WM_KILLFOCUS, 0, 0);
  }
  s.appActive = false;
}

void ApplyCursor(HCURSOR cursor, bool force) {
  State& s = S();
  if (!force && s.cursorSent && s.sentCursor == cursor) return;
  display::Display* d = Disp();
  if (!d) return;
  s.cursorSent = true;
  s.sentCursor = cursor;
  display::SystemCursor which = display::SystemCursor::Arrow;
  display::Image image;
  if (s.cursorShowCount < 0 || !cursor) {
    image.width = image.height = 1;
    image.argb.assign(1, 0);  // nothing to see
    d->SetCursor(&image, which);
  } else if (gdi::IsSystemCursor(cursor, &which)) {
    d->SetCursor(nullptr, which);
  } else if (gdi::IconImage(cursor, &image)) {
    d->SetCursor(&image, which);
  } else {
    d->SetCursor(nullptr, display::SystemCursor::Arrow);
  }
}

}  // namespace user

using namespace user;

HWND WINAPI SetCapture(HWND hWnd) {
  State& s = S();
  HWND prev = W(s.capture) ? s.capture : nullptr;
  if (!hWnd) {
    ReleaseCapture();
    return prev;
  }
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (prev == hWnd) return prev;
  s.capture = hWnd;
  if (display::Display* d = Disp()) d->CaptureMouse(true);
  if (prev) SendMessageA(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return prev;
}

BOOL WINAPI ReleaseCapture() {
  State& s = S();
  HWND prev = W(s.capture) ? s.capture : nullptr;
  s.capture = nullptr;
  if (!prev) return TRUE;
  if (display::Display* d = Disp()) d->CaptureMouse(false);
  SendMessageA(prev, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() {
  State& s = S();
  return W(s.capture) ? s.capture : nullptr;
}

HWND WINAPI SetFocus(HWND hWnd) {
  State& s = S();
  HWND original = W(s.focus) ? s.focus : nullptr;
  if (!hWnd) {
    if (original) {
      s.focus = nullptr;
      SendMessageA(original, WM_KILLFOCUS, 0, 0);
    }
    return original;
  }
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hWnd == original) return original;
  HWND root = RootOf(hWnd);
  if (root != s.active) SetActiveInternal(root, WA_ACTIVE);
  if (!W(hWnd)) return nullptr;
  HWND prev = W(s.focus) ? s.focus : nullptr;
  if (prev == hWnd) return original;
  s.focus = hWnd;
  if (prev) SendMessageA(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (s.focus == hWnd && W(hWnd)) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
  return original;
}

HWND WINAPI GetFocus() {
  State& s = S();
  return W(s.focus) ? s.focus : nullptr;
}

HWND WINAPI GetActiveWindow() {
  State& s = S();
  return (s.appActive && W(s.active)) ? s.active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
  HWND prev = GetActiveWindow();
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SetActiveInternal(RootOf(hWnd), WA_ACTIVE);
  return prev;
}

HWND WINAPI GetForegroundWindow() { return GetActiveWindow(); }

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  if (!W(hWnd)) return FALSE;
  HWND root = RootOf(hWnd);
  if (Window* w = W(root); w && w->displayId != 0)
    if (display::Display* d = Disp()) d->Raise(w->displayId);
  AppActivate(true, root);
  return TRUE;
}

namespace {

HCURSOR& CurrentCursor() {
  State& s = S();
  if (!s.cursorKnown) {
    s.cursorKnown = true;
    s.cursor = gdi::SystemCursor(IDC_ARROW);
  }
  return s.cursor;
}

}  // namespace

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR prev = CurrentCursor();
  s.cursor = cursor;
  ApplyCursor(cursor, false);
  return prev;
}

HCURSOR WINAPI GetCursor() { return CurrentCursor(); }

int WINAPI ShowCursor(BOOL show) {
  State& s = S();
  int before = s.cursorShowCount;
  s.cursorShowCount += show ? 1 : -1;
  if ((before < 0) != (s.cursorShowCount < 0)) ApplyCursor(CurrentCursor(), true);
  return s.cursorShowCount;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  if (display::Display* d = Disp()) {
    int x = 0, y = 0;
    d->GetPointer(x, y);
    *point = POINT{x, y};
  } else {
    *point = S().pointer;
  }
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  display::Display* d = Disp();
  if (!d) return FALSE;
  d->WarpPointer(x, y);
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      int w = 0, h = 0;
      if (display::Display* d = Disp()) d->GetScreenSize(w, h);
      return index == SM_CXSCREEN ? w : h;
    }
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;  // one pixel at every density
  }
  // The rest are sizes at 96 dpi that grow with the density, as the system's do.
  int at96 = 0;
  switch (index) {
    case SM_CYCAPTION: at96 = 18; break;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: at96 = 3; break;
    case SM_CXICON:
    case SM_CYICON: at96 = 32; break;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      // Cursors come in steps of half their 96-dpi size: 32 up to 143 dpi, 48 at 144, 64 at
      // 192; a cursor resource holds those sizes.
      return 16 * (gdi::ScreenDpi() / 48);
    case SM_CXSMICON:
    case SM_CYSMICON: at96 = 16; break;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: at96 = 4; break;
    default: return 0;
  }
  return MulDiv(at96, gdi::ScreenDpi(), 96);
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) return FALSE;
  display::Display* d = Disp();
  if (!d) return FALSE;
  int x = 0, y = 0, w = 0, h = 0;
  d->GetWorkArea(x, y, w, h);
  *static_cast<RECT*>(pvParam) = RECT{x, y, x + w, y + h};
  return TRUE;
}

BOOL WINAPI FlashWindow(HWND hWnd, BOOL) {
  // The desktop has no way to flash a caption; the answer is whether it was drawn active.
  return (W(hWnd) && RootOf(hWnd) == GetActiveWindow()) ? TRUE : FALSE;
}
