// The "Button" class: push buttons in the classic raised look, default push buttons and
// owner-drawn buttons, with the mouse press that follows the pointer while captured.
#include <map>
#include <string>

#include "Win32.h"
#include "gdi/Gdi.h"
#include "user/controls/ControlsInternal.h"
#include "user/dialog/DialogInternal.h"

namespace controls {
namespace {

struct ButtonState {
  HFONT font = nullptr;
  bool pushed = false;    // drawn pressed (mouse, space bar or BM_SETSTATE)
  bool tracking = false;  // a left-button press in progress, with the capture held
  bool spaceDown = false;
  UINT check = 0;
  UINT nextAction = 0;    // the owner-draw action of the next paint (0: draw entire)
};

std::map<HWND, ButtonState>& States() {
  static std::map<HWND, ButtonState> states;
  return states;
}

ButtonState& State(HWND hWnd) { return States()[hWnd]; }

LONG Type(HWND hWnd) { return GetWindowLongA(hWnd, GWL_STYLE) & BS_TYPEMASK; }

void Notify(HWND hWnd, WORD code) {
  HWND parent = GetParent(hWnd);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), code), reinterpret_cast<LPARAM>(hWnd));
}

// Draws the new state now, as the button does when its state changes.
void Redraw(HWND hWnd, UINT action) {
  if (!IsWindowVisible(hWnd)) return;
  State(hWnd).nextAction = action;
  InvalidateRect(hWnd, nullptr, FALSE);
  UpdateWindow(hWnd);
}

void SetPushed(HWND hWnd, bool pushed) {
  ButtonState& s = State(hWnd);
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(hWnd, ODA_SELECT);
}

void Line(HDC hdc, int l, int t, int r, int b, int color) {
  RECT rc{l, t, r, b};
  FillRect(hdc, &rc, GetSysColorBrush(color));
}

// The classic raised edge: highlight and dark shadow outside, light and shadow inside.
void RaisedEdge(HDC hdc, const RECT& r) {
  Line(hdc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
  Line(hdc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  Line(hdc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_3DDKSHADOW);
  Line(hdc, r.right - 1, r.top, r.right, r.bottom, COLOR_3DDKSHADOW);
  Line(hdc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, COLOR_3DLIGHT);
  Line(hdc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, COLOR_3DLIGHT);
  Line(hdc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
  Line(hdc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

std::string WindowText(HWND hWnd) {
  int n = GetWindowTextLengthA(hWnd);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(hWnd, &text[0], n + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

void DrawPushButton(HWND hWnd, HDC hdc, const RECT& client, const ButtonState& s) {
  RECT r = client;
  bool enabled = IsWindowEnabled(hWnd) != FALSE;
  if (Type(hWnd) == BS_DEFPUSHBUTTON) {
    FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  RECT face = r;
  if (s.pushed) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&face, -1, -1);
  } else {
    RaisedEdge(hdc, r);
    InflateRect(&face, -2, -2);
  }
  if (!IsRectEmpty(&face)) FillRect(hdc, &face, GetSysColorBrush(COLOR_BTNFACE));

  std::string text = WindowText(hWnd);
  if (!text.empty()) {
    HGDIOBJ oldFont = SelectObject(hdc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = GetTextColor(hdc);
    RECT tr = r;
    if (s.pushed) OffsetRect(&tr, 1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (enabled) {
      SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
      DrawTextA(hdc, text.c_str(), -1, &tr, format);
    } else {
      // Embossed: a highlight copy one pixel lower right under the shadow-coloured text.
      RECT hi = tr;
      OffsetRect(&hi, 1, 1);
      SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextA(hdc, text.c_str(), -1, &hi, format);
      SetTextColor(hdc, GetSysColor(COLOR_BTNSHADOW));
      DrawTextA(hdc, text.c_str(), -1, &tr, format);
    }
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont) SelectObject(hdc, oldFont);
  }
  // The focus rectangle, while the window shows the keyboard's cues (hidden until the
  // keyboard is used, the UI state's UISF_HIDEFOCUS).
  if (GetFocus() == hWnd && !(SendMessageA(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT focus = r;
    const int inset = MulDiv(3, gdi::ScreenDpi(), 96);  // three pixels at 96 dpi
    InflateRect(&focus, -inset, -inset);
    if (!IsRectEmpty(&focus)) DrawFocusRect(hdc, &focus);
  }
}

void Paint(HWND hWnd, HDC hdc, UINT action) {
  RECT client;
  GetClientRect(hWnd, &client);
  HBRUSH brush = ControlBrush(hWnd, WM_CTLCOLORBTN, hdc);
  if (!IsWindow(hWnd)) return;
  ButtonState& s = State(hWnd);
  if (Type(hWnd) == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hWnd));
    dis.itemID = 0;
    dis.itemAction = action ? action : ODA_DRAWENTIRE;
    if (s.pushed) dis.itemState |= ODS_SELECTED;
    if (GetFocus() == hWnd) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hWnd)) dis.itemState |= ODS_DISABLED;
    LRESULT hidden = SendMessageA(hWnd, WM_QUERYUISTATE, 0, 0);
    if (hidden & UISF_HIDEFOCUS) dis.itemState |= ODS_NOFOCUSRECT;
    if (hidden & UISF_HIDEACCEL) dis.itemState |= ODS_NOACCEL;
    dis.hwndItem = hWnd;
    dis.hDC = hdc;
    dis.rcItem = client;
    HWND parent = GetParent(hWnd);
    if (parent) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // The brush covers what the face leaves: with the classic face that is nothing, but a
  // parent's solid brush still shows through a face drawn smaller.
  if (!IsHollow(brush)) FillRect(hdc, &client, brush);
  DrawPushButton(hWnd, hdc, client, s);
}

void OnPaint(HWND hWnd) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc) {
    UINT action = State(hWnd).nextAction;
    State(hWnd).nextAction = 0;
    Paint(hWnd, hdc, action);
  }
  EndPaint(hWnd, &ps);
}

void Press(HWND hWnd) {
  if (GetFocus() != hWnd) SetFocus(hWnd);
  if (!IsWindow(hWnd)) return;
  SetCapture(hWnd);
  ButtonState& s = State(hWnd);
  s.tracking = true;
  SetPushed(hWnd, true);
}

void Release(HWND hWnd, LPARAM lParam) {
  ButtonState& s = State(hWnd);
  if (!s.tracking) return;
  s.tracking = false;
  RECT client;
  GetClientRect(hWnd, &client);
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  bool inside = PtInRect(&client, pt) != FALSE;
  SetPushed(hWnd, false);
  if (GetCapture() == hWnd) ReleaseCapture();
  if (IsWindow(hWnd) && inside) Notify(hWnd, BN_CLICKED);
}

// Ends a press without a click (the capture or the focus went elsewhere).
void CancelPress(HWND hWnd) {
  ButtonState& s = State(hWnd);
  s.spaceDown = false;
  if (s.tracking) {
    s.tracking = false;
    if (GetCapture() == hWnd) ReleaseCapture();
  }
  if (IsWindow(hWnd)) SetPushed(hWnd, false);
}

LRESULT DialogCode(HWND hWnd) {
  switch (Type(hWnd)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    // An owner-drawn button is no push button to the dialog manager: Enter on it presses the
    // dialog's default button, and it is never made the default (that style would replace its
    // own), as on the system.
    case BS_OWNERDRAW: return DLGC_BUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    case 0x4:  // BS_RADIOBUTTON
    case 0x9:  // BS_AUTORADIOBUTTON
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default: return DLGC_BUTTON;
  }
}

}  // namespace

void ButtonGone(HWND hWnd) noexcept { States().erase(hWnd); }

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      States()[hWnd] = ButtonState();
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      ButtonGone(hWnd);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    case WM_PAINT:
      OnPaint(hWnd);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint covers the button; nothing is erased beneath it
    case WM_SETFONT:
      State(hWnd).font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(State(hWnd).font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hWnd, msg, wParam, lParam);
      InvalidateRect(hWnd, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE:
      if (!wParam) CancelPress(hWnd);
      InvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(hWnd);
    case WM_UPDATEUISTATE: {
      // The cues changed: the button draws again with them (its focus rectangle, or what an
      // owner-drawn button is told).
      LRESULT before = SendMessageA(hWnd, WM_QUERYUISTATE, 0, 0);
      DefWindowProcA(hWnd, msg, wParam, lParam);
      if (IsWindow(hWnd) && SendMessageA(hWnd, WM_QUERYUISTATE, 0, 0) != before) InvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (Type(hWnd) == BS_OWNERDRAW) Notify(hWnd, BN_DOUBLECLICKED);
      if (!IsWindow(hWnd)) return 0;
      Press(hWnd);
      return 0;
    case WM_LBUTTONDOWN:
      Press(hWnd);
      return 0;
    case WM_MOUSEMOVE: {
      ButtonState& s = State(hWnd);
      if (s.tracking && GetCapture() == hWnd) {
        RECT client;
        GetClientRect(hWnd, &client);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetPushed(hWnd, PtInRect(&client, pt) != FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      Release(hWnd, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hWnd && State(hWnd).tracking) {
        State(hWnd).tracking = false;
        SetPushed(hWnd, false);
      }
      return 0;
    case WM_SETFOCUS:
      Redraw(hWnd, ODA_FOCUS);
      dialog::ControlFocused(hWnd);
      return 0;
    case WM_KILLFOCUS:
      if (State(hWnd).tracking || State(hWnd).spaceDown) CancelPress(hWnd);
      if (IsWindow(hWnd)) Redraw(hWnd, ODA_FOCUS);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !(lParam & 0x40000000) && !State(hWnd).tracking) {
        State(hWnd).spaceDown = true;
        SetPushed(hWnd, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && State(hWnd).spaceDown) {
        State(hWnd).spaceDown = false;
        SetPushed(hWnd, false);
        if (IsWindow(hWnd)) Notify(hWnd, BN_CLICKED);
      }
      return 0;
    case BM_GETSTATE: {
      const ButtonState& s = State(hWnd);
      LRESULT state = s.check;
      if (s.pushed) state |= BST_PUSHED;
      if (GetFocus() == hWnd) state |= BST_FOCUS;
      return state;
    }
    case BM_SETSTATE:
      SetPushed(hWnd, wParam != 0);
      return 0;
    case BM_GETCHECK:
      return State(hWnd).check;
    case BM_SETCHECK:
      State(hWnd).check = static_cast<UINT>(wParam) & 3;
      InvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLongA(hWnd, GWL_STYLE);
      LONG updated = (style & ~BS_TYPEMASK) | (static_cast<LONG>(wParam) & BS_TYPEMASK);
      if (updated != style) SetWindowLongA(hWnd, GWL_STYLE, updated);
      if (LOWORD(lParam)) Redraw(hWnd, ODA_DRAWENTIRE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hWnd)) return 0;
      SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (IsWindow(hWnd)) SendMessageA(hWnd, WM_LBUTTONUP, 0, 0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace controls
