// The "Static" class: text in the control's font on the brush its parent hands out, icons
// from the dialog's resources, the simple rectangles, and the mouse only with SS_NOTIFY.
#include <cstdlib>
#include <map>
#include <string>

#include "Win32.h"
#include "gdi/Gdi.h"
#include "user/controls/ControlsInternal.h"

namespace controls {
namespace {

// These follow SS_BLACKRECT in the numbering OnPaint and PaintShape rely on: rectangles below
// kBlackFrame, frames from it up to kWhiteFrame.
constexpr LONG kGrayRect = 5, kWhiteRect = 6, kBlackFrame = 7, kGrayFrame = 8, kWhiteFrame = 9;

struct StaticState {
  HFONT font = nullptr;
  HICON icon = nullptr;
  bool ownsIcon = false;  // loaded from the template's resource id: destroyed with the control
};

// One record per window: created on WM_NCCREATE, erased in StaticGone; State() creates an empty
// record for a window it has not seen.
std::map<HWND, StaticState>& States() {
  static std::map<HWND, StaticState> states;
  return states;
}

StaticState& State(HWND hWnd) { return States()[hWnd]; }

LONG Style(HWND hWnd) { return GetWindowLongA(hWnd, GWL_STYLE); }
LONG Type(HWND hWnd) { return Style(hWnd) & SS_TYPEMASK; }

void Notify(HWND hWnd, WORD code) {
  HWND parent = GetParent(hWnd);
  if (parent) {
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), code), reinterpret_cast<LPARAM>(hWnd));
  }
}

// The resource an icon control's title names: "#137" is the id 137, anything else a name.
HICON LoadTitleIcon(HINSTANCE instance, const char* title) {
  if (!title || !*title) return nullptr;
  if (title[0] == '#') {
    char* end = nullptr;
    unsigned long id = std::strtoul(title + 1, &end, 10);
    // Rejects "#" with no digits, trailing characters ("#12a"), id zero, and ids above 0xFFFF
    // ("#70000"), which do not fit a 16-bit resource id.
    if (end == title + 1 || *end || id == 0 || id > 0xFFFF) return nullptr;
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  }
  return static_cast<HICON>(LoadImageA(instance, title, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

void FitToIcon(HWND hWnd) {
  const StaticState& s = State(hWnd);
  // Only an uncentred icon control is resized to the icon; with SS_CENTERIMAGE the control keeps
  // its size and OnPaint centres the icon.
  if (!s.icon || Type(hWnd) != SS_ICON || (Style(hWnd) & SS_CENTERIMAGE)) return;
  display::Image image;
  if (!gdi::IconImage(s.icon, &image) || image.width <= 0 || image.height <= 0) return;
  SetWindowPos(hWnd, nullptr, 0, 0, image.width, image.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows `icon`; `owns`: the control destroys it when it goes or is replaced (set before
// anything else can fail, so that the icon never goes astray).
HICON SetIcon(HWND hWnd, HICON icon, bool owns = false) {
  StaticState& s = State(hWnd);
  HICON old = s.icon;
  // Setting the current icon again changes nothing and destroys nothing.
  if (old == icon) return old;
  // Icons handed in by STM_SETICON or STM_SETIMAGE are not owned and stay the caller's to destroy.
  if (s.ownsIcon && old) DestroyIcon(old);
  s.icon = icon;
  s.ownsIcon = owns;
  FitToIcon(hWnd);
  InvalidateRect(hWnd, nullptr, TRUE);
  // The previous handle is the message's result; if the control owned it, it has just been
  // destroyed.
  return old;
}

std::string WindowText(HWND hWnd) {
  int n = GetWindowTextLengthA(hWnd);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(hWnd, &text[0], n + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

// For example, SS_CENTER with SS_NOPREFIX gives DT_NOPREFIX | DT_CENTER | DT_WORDBREAK |
// DT_EXPANDTABS; SS_SIMPLE keeps to one line and does not expand tabs.
UINT TextFormat(LONG style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
    default: return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  }
}

bool IsTextType(LONG type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// The rectangle and frame types draw in fixed system colours.
void PaintShape(HDC hdc, const RECT& client, LONG type) {
  int color = COLOR_WINDOWFRAME;
  // SS_BLACKRECT and kBlackFrame keep COLOR_WINDOWFRAME.
  if (type == kGrayRect || type == kGrayFrame) color = COLOR_BTNSHADOW;
  if (type == kWhiteRect || type == kWhiteFrame) color = COLOR_BTNHIGHLIGHT;
  HBRUSH brush = GetSysColorBrush(color);
  if (type >= kBlackFrame) {
    FrameRect(hdc, &client, brush);
  } else {
    FillRect(hdc, &client, brush);
  }
}

void PaintText(HWND hWnd, HDC hdc, const RECT& client, const StaticState& s) {
  std::string text = WindowText(hWnd);
  if (text.empty()) return;
  HGDIOBJ oldFont = SelectObject(hdc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  COLORREF oldColor = GetTextColor(hdc);
  // Enabled text keeps whatever colour the parent or ControlBrush left on the DC.
  if (!IsWindowEnabled(hWnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT r = client;
  DrawTextA(hdc, text.c_str(), -1, &r, TextFormat(Style(hWnd)));
  SetTextColor(hdc, oldColor);
  if (oldFont) SelectObject(hdc, oldFont);
}

void OnPaint(HWND hWnd) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hWnd, &ps);
  // BeginPaint failed: EndPaint still pairs with it.
  if (!hdc) {
    EndPaint(hWnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hWnd, &client);
  LONG type = Type(hWnd);
  // Shapes use fixed colours, so the parent is not asked for a brush.
  if (type >= SS_BLACKRECT && type <= kWhiteFrame) {
    PaintShape(hdc, client, type);
    EndPaint(hWnd, &ps);
    return;
  }
  HBRUSH brush = ControlBrush(hWnd, WM_CTLCOLORSTATIC, hdc);
  // ControlBrush sends to the parent, which may destroy this control.
  if (IsWindow(hWnd)) {
    if (!IsHollow(brush)) FillRect(hdc, &client, brush);
    const StaticState& s = State(hWnd);
    if (type == SS_ICON) {
      if (s.icon) {
        int x = 0, y = 0;
        display::Image image;
        // For a 48x32 client and a 32x32 icon this gives x = 8, y = 0; without SS_CENTERIMAGE the
        // icon sits at the top left.
        if ((Style(hWnd) & SS_CENTERIMAGE) && gdi::IconImage(s.icon, &image)) {
          x = (client.right - image.width) / 2;
          y = (client.bottom - image.height) / 2;
        }
        DrawIcon(hdc, x, y, s.icon);
      }
    } else if (IsTextType(type)) {
      PaintText(hWnd, hdc, client, s);
    }
  }
  EndPaint(hWnd, &ps);
}

}  // namespace

void StaticGone(HWND hWnd) noexcept {
  auto it = States().find(hWnd);
  // A second call finds no record and returns.
  if (it == States().end()) return;
  if (it->second.ownsIcon && it->second.icon) DestroyIcon(it->second.icon);
  States().erase(it);
}

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      States()[hWnd] = StaticState();
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    case WM_CREATE: {
      const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The title is read as a resource only here; a later WM_SETTEXT on an icon control loads
      // nothing and does not repaint.
      if (cs && Type(hWnd) == SS_ICON) {
        HICON icon = LoadTitleIcon(cs->hInstance, cs->lpszName);
        if (icon) SetIcon(hWnd, icon, true);
      }
      return 0;
    }
    case WM_NCDESTROY:
      StaticGone(hWnd);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    case WM_PAINT:
      OnPaint(hWnd);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint fills with the parent's brush
    case WM_SETFONT:
      State(hWnd).font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(State(hWnd).font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hWnd, msg, wParam, lParam);
      if (Type(hWnd) != SS_ICON) InvalidateRect(hWnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse passes through to the window beneath, so the click handlers
      // below only matter with SS_NOTIFY.
      return (Style(hWnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (Style(hWnd) & SS_NOTIFY) Notify(hWnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Style(hWnd) & SS_NOTIFY) Notify(hWnd, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetIcon(hWnd, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(State(hWnd).icon);
    case STM_SETIMAGE:
      // Only icons are supported; any other image type returns 0 and leaves the current icon.
      if (wParam != IMAGE_ICON) return 0;
      return reinterpret_cast<LRESULT>(SetIcon(hWnd, reinterpret_cast<HICON>(lParam)));
    case STM_GETIMAGE:
      return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(State(hWnd).icon) : 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace controls
