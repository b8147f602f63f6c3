// The default handling of window messages.
#include "gdi/Gdi.h"
#include "user/Internal.h"

namespace user {

namespace {

HBRUSH ClassBrush(const Window* w) {
  HBRUSH b = w->cls->background;
  uintptr_t v = reinterpret_cast<uintptr_t>(b);
  // COLOR_x + 1 stands for the system colour's brush.
  if (v != 0 && v <= COLOR_INFOBK + 1) return GetSysColorBrush(static_cast<int>(v - 1));
  return b;
}

LRESULT GetText(Window* w, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  // Never cut a UTF-8 sequence in two.
  if (n < w->text.size())
    while (n > 0 && (static_cast<unsigned char>(w->text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT SetIcon(Window* w, WPARAM which, HICON icon) {
  HICON old;
  if (which == ICON_BIG) {
    old = w->iconBig;
    w->iconBig = icon;
  } else {
    old = w->iconSmall;
    w->iconSmall = icon;
  }
  if (!w->parent && w->displayId != 0) {
    HICON shown = w->iconSmall ? w->iconSmall : w->iconBig;
    display::Image image;
    if (shown && gdi::IconImage(shown, &image))
      if (display::Display* d = Disp()) d->SetIcon(w->displayId, image);
  }
  return reinterpret_cast<LRESULT>(old);
}

LRESULT CtlColor(UINT msg, HDC hdc) {
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  if (msg == WM_CTLCOLORSCROLLBAR) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
}

LRESULT FillBackground(HWND hWnd, HDC hdc, HBRUSH brush) {
  if (!brush || !hdc) return 0;
  RECT r;
  GetClientRect(hWnd, &r);
  FillRect(hdc, &r, brush);
  return 1;
}

constexpr WORD kUiStateFlags = UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE;

// The action of a UI-state message with UIS_INITIALIZE made definite by the last input
// event: after a key the cues show, after the mouse (or before any input) they hide. 0 for
// an action or flags the messages do not know.
WORD UiAction(WPARAM wParam) {
  WORD action = LOWORD(wParam);
  if (HIWORD(wParam) & ~kUiStateFlags) return 0;
  if (action == UIS_INITIALIZE) return S().lastInputKeyboard ? UIS_CLEAR : UIS_SET;
  return action == UIS_SET || action == UIS_CLEAR ? action : 0;
}

WORD AppliedUiState(WORD state, WORD action, WORD flags) {
  return action == UIS_SET ? static_cast<WORD>(state | flags) : static_cast<WORD>(state & ~flags);
}

// A window asks for a change of the cues of its whole tree: a child passes the request to its
// parent; the top-level window, when the state changes, updates itself and its children.
LRESULT ChangeUiState(HWND hWnd, WPARAM wParam) {
  Window* w = W(hWnd);
  if (w->parent) return SendMessageA(w->parent, WM_CHANGEUISTATE, wParam, 0);
  WORD action = UiAction(wParam);
  if (action == 0) return 0;
  if (AppliedUiState(w->uiState, action, HIWORD(wParam)) == w->uiState) return 0;
  SendMessageA(hWnd, WM_UPDATEUISTATE, MAKEWPARAM(action, HIWORD(wParam)), 0);
  return 0;
}

// Changes the window's own cues and, when they changed, those of its immediate children
// (each of which passes it on to its own).
LRESULT UpdateUiState(HWND hWnd, WPARAM wParam) {
  Window* w = W(hWnd);
  WORD action = UiAction(wParam);
  if (action == 0) return 0;
  WORD state = AppliedUiState(w->uiState, action, HIWORD(wParam));
  if (state == w->uiState) return 0;
  w->uiState = state;
  std::vector<HWND> children = w->children;
  for (HWND child : children)
    if (W(child)) SendMessageA(child, WM_UPDATEUISTATE, MAKEWPARAM(action, HIWORD(wParam)), 0);
  return 0;
}

}  // namespace

}  // namespace user

using namespace user;

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = W(hWnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) SetWindowTextInternal(w, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      SetWindowTextInternal(w, IS_INTRESOURCE(text) ? "" : text);
      return TRUE;
    }
    case WM_GETTEXT: return GetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hWnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessageA(RootOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_NCHITTEST: {
      RECT r;
      GetWindowRect(hWnd, &r);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return PtInRect(&r, p) ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETCURSOR: {
      if (w->parent) {
        if (SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!(w = W(hWnd))) return FALSE;
      }
      if (reinterpret_cast<HWND>(wParam) == hWnd && static_cast<short>(LOWORD(lParam)) == HTCLIENT) {
        HCURSOR c = w->cls->cursor ? w->cls->cursor : gdi::SystemCursor(IDC_ARROW);
        SetCursor(c);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hWnd);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOSIZE))
        SendMessageA(hWnd, WM_SIZE, (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(wp->cx, wp->cy));
      if (!(wp->flags & SWP_NOMOVE) && W(hWnd)) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(wp->x, wp->y));
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return FillBackground(hWnd, reinterpret_cast<HDC>(wParam), ClassBrush(w));
    case WM_ICONERASEBKGND: {
      HBRUSH b = nullptr;
      if (Window* p = W(w->parent)) b = ClassBrush(p);
      if (!b) b = GetSysColorBrush(COLOR_BACKGROUND);
      return FillBackground(hWnd, reinterpret_cast<HDC>(wParam), b);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColor(msg, reinterpret_cast<HDC>(wParam));
    case WM_GETFONT: return 0;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(w->cls->icon);
    case WM_SETICON: return SetIcon(w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->iconBig);
      if (wParam == ICON_SMALL2) {
        if (w->iconSmall) return reinterpret_cast<LRESULT>(w->iconSmall);
        if (w->cls->iconSmall) return reinterpret_cast<LRESULT>(w->cls->iconSmall);
        return reinterpret_cast<LRESULT>(w->iconBig);
      }
      return reinterpret_cast<LRESULT>(w->iconSmall);
    case WM_CHANGEUISTATE: return ChangeUiState(hWnd, wParam);
    case WM_UPDATEUISTATE: return UpdateUiState(hWnd, wParam);
    case WM_QUERYUISTATE: return w->uiState;
    case WM_HELP:
      if (w->parent) return SendMessageA(w->parent, WM_HELP, wParam, lParam);
      return 0;
  }
  return 0;
}
