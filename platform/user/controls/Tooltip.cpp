// The tooltip control (TOOLTIPS_CLASSA): a popup owned by its parent that keeps a list of
// tools and pops up the text of the tool under a resting pointer.
#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Win32.h"
#include "gdi/Gdi.h"
#include "user/controls/ControlsInternal.h"

namespace controls {
namespace {

constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;  // watches the pointer leave the tool it rests on
constexpr int kDefaultInitialMs = 500;
constexpr int kDefaultAutoPopMs = 5000;
constexpr int kDefaultReshowMs = 100;
constexpr int kLeavePollMs = 50;
// Sizes at 96 dpi, which grow with the density (AtDpi).
constexpr int kPadX = 4;           // text inset from the border, left and right
constexpr int kPadY = 2;           // and top and bottom
constexpr int kPointerGap = 20;    // the tip's top below the pointer

int AtDpi(int at96) { return MulDiv(at96, gdi::ScreenDpi(), 96); }
constexpr size_t kMaxText = 65535;
constexpr size_t kOldTextBuffer = 80;  // TTM_GETTEXTA's buffer when wParam gives no size

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::string text;
  bool callback = false;
  LPARAM lParam = 0;
};

struct Key {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  bool valid = false;
  bool operator==(const Key& o) const { return valid == o.valid && hwnd == o.hwnd && id == o.id; }
};

struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  Key pending;     // waiting for the initial delay
  Key showing;     // popped up
  Key suppressed;  // clicked or timed out: not again until the pointer leaves it
  int initialMs = kDefaultInitialMs;
  int autoPopMs = kDefaultAutoPopMs;
  int reshowMs = kDefaultReshowMs;
  HFONT font = nullptr;
  bool leavePoll = false;  // kLeaveTimer runs
};

std::map<HWND, TipState>& States() {
  static std::map<HWND, TipState> states;
  return states;
}

TipState& State(HWND hWnd) { return States()[hWnd]; }

// Tool windows subclassed for TTF_SUBCLASS: their old procedure and their tooltips.
struct Subclass {
  WNDPROC original = nullptr;
  std::set<HWND> tips;
};
std::map<HWND, Subclass>& Subclassed() {
  static std::map<HWND, Subclass> subclassed;
  return subclassed;
}

LRESULT CALLBACK RelayProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

void Unsubclass(HWND toolWindow, HWND tip) {
  auto it = Subclassed().find(toolWindow);
  if (it == Subclassed().end()) return;
  it->second.tips.erase(tip);
  if (!it->second.tips.empty()) return;
  if (IsWindow(toolWindow) &&
      GetWindowLongPtrA(toolWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&RelayProc)) {
    SetWindowLongPtrA(toolWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
  }
  Subclassed().erase(it);
}

void SubclassFor(HWND toolWindow, HWND tip) {
  if (!IsWindow(toolWindow)) return;
  auto it = Subclassed().find(toolWindow);
  if (it != Subclassed().end()) {
    it->second.tips.insert(tip);
    return;
  }
  Subclass sc;
  sc.original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(toolWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayProc)));
  if (!sc.original) return;
  sc.tips.insert(tip);
  Subclassed()[toolWindow] = sc;
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

LRESULT CALLBACK RelayProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Subclassed().find(hWnd);
  if (it == Subclassed().end()) return DefWindowProcA(hWnd, msg, wParam, lParam);
  WNDPROC original = it->second.original;
  if (IsMouseMessage(msg)) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    std::set<HWND> tips = it->second.tips;
    for (HWND tip : tips) {
      if (IsWindow(tip)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    Subclassed().erase(hWnd);
  }
  return CallWindowProcA(original, hWnd, msg, wParam, lParam);
}

HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

Tool* Find(TipState& s, HWND hwnd, UINT_PTR id) {
  for (Tool& t : s.tools) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}
Tool* Find(TipState& s, const Key& k) { return k.valid ? Find(s, k.hwnd, k.id) : nullptr; }
Tool* Find(TipState& s, const TOOLINFOA* ti) { return ti ? Find(s, ti->hwnd, ti->uId) : nullptr; }

Key KeyOf(const Tool& t) { return Key{t.hwnd, t.id, true}; }

bool InfoReadable(const TOOLINFOA* ti) { return ti && ti->cbSize >= offsetof(TOOLINFOA, lParam); }

void CopyTextIn(Tool& t, LPCSTR text) {
  t.callback = false;
  t.text.clear();
  if (text == LPSTR_TEXTCALLBACKA) {
    t.callback = true;
  } else if (text && !IS_INTRESOURCE(text)) {
    size_t n = 0;
    while (n < kMaxText && text[n]) ++n;
    t.text.assign(text, n);
  }
}

// Does the tool contain the point, given in client coordinates of `hwnd`?
bool Hits(const Tool& t, HWND hwnd, POINT pt) {
  if (t.flags & TTF_IDISHWND) return reinterpret_cast<HWND>(t.id) == hwnd;
  return t.hwnd == hwnd && PtInRect(&t.rect, pt);
}

HFONT FontOf(const TipState& s) {
  if (s.font) return s.font;
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return gui ? gui : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

UINT TextFormat(HWND tip) { return DT_LEFT | ((GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) ? DT_NOPREFIX : 0); }

// Does the pointer rest on the tool? Moves over other windows are not relayed to us when
// the tool's window does not subclass, so the pointer itself is asked: the window under it
// must be the one whose moves hit the tool, and the point must be in the tool's rectangle.
bool PointerOnTool(const Tool& tool) {
  HWND window = ToolWindow(tool);
  if (!IsWindow(window) || !IsWindowVisible(window)) return false;
  POINT pt{};
  if (!GetCursorPos(&pt)) return false;
  if (WindowFromPoint(pt) != window) return false;
  ScreenToClient(window, &pt);
  RECT area = tool.rect;
  if (tool.flags & TTF_IDISHWND) GetClientRect(window, &area);
  return PtInRect(&area, pt) != FALSE;
}

// The leave watch runs while a tip shows, and while a tool whose tip was clicked away or
// timed out waits for the pointer to leave it; never otherwise, so an idle tooltip costs
// nothing.
void SyncLeaveWatch(HWND tip) {
  TipState& s = State(tip);
  bool want = s.active && (s.showing.valid || s.suppressed.valid);
  if (want == s.leavePoll) return;
  s.leavePoll = want;
  if (want) {
    SetTimer(tip, kLeaveTimer, kLeavePollMs, nullptr);
  } else {
    KillTimer(tip, kLeaveTimer);
  }
}

void Hide(HWND tip) {
  TipState& s = State(tip);
  KillTimer(tip, kAutoPopTimer);
  if (s.showing.valid) {
    s.showing = Key();
    ShowWindow(tip, SW_HIDE);
  }
  SyncLeaveWatch(tip);
}

void CancelPending(HWND tip) {
  TipState& s = State(tip);
  s.pending = Key();
  KillTimer(tip, kInitialTimer);
}

SIZE TipSize(HWND tip, const std::string& text) {
  SIZE size{0, 0};
  HDC hdc = GetDC(tip);
  if (!hdc) return size;
  HGDIOBJ old = SelectObject(hdc, FontOf(State(tip)));
  RECT r{0, 0, 0, 0};
  DrawTextA(hdc, text.c_str(), -1, &r, TextFormat(tip) | DT_CALCRECT);
  if (old) SelectObject(hdc, old);
  ReleaseDC(tip, hdc);
  size.cx = (r.right - r.left) + 2 * (1 + AtDpi(kPadX));
  size.cy = (r.bottom - r.top) + 2 * (1 + AtDpi(kPadY));
  return size;
}

// Pops the tip up below and right of the pointer, kept on the screen.
void Show(HWND tip, const Tool& tool) {
  TipState& s = State(tip);
  if (tool.text.empty()) return;
  SIZE size = TipSize(tip, tool.text);
  if (size.cx <= 0 || size.cy <= 0) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = cursor.x, y = cursor.y + AtDpi(kPointerGap);
  if (tool.flags & TTF_CENTERTIP) {
    RECT wr{};
    GetWindowRect(ToolWindow(tool), &wr);
    x = (wr.left + wr.right - size.cx) / 2;
    y = wr.bottom + 2;
  }
  if (x + size.cx > screenW) x = screenW - size.cx;
  if (y + size.cy > screenH) y = cursor.y - size.cy - 2;  // no room below: above the pointer
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  s.showing = KeyOf(tool);
  SetWindowPos(tip, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  SetTimer(tip, kAutoPopTimer, static_cast<UINT>(s.autoPopMs), nullptr);
  SyncLeaveWatch(tip);
}

// A tick of the leave watch: once the pointer is off the tool, the tip hides and the tool
// may pop up again when the pointer comes back.
void OnLeaveWatch(HWND tip) {
  TipState& s = State(tip);
  Tool* tool = Find(s, s.showing.valid ? s.showing : s.suppressed);
  if (tool) {
    Tool copy = *tool;  // the hit test sends messages: keep no pointer into the list over it
    if (PointerOnTool(copy) || !IsWindow(tip)) return;
  }
  TipState& now = State(tip);
  now.suppressed = Key();
  Hide(tip);
}

void OnInitialDelay(HWND tip) {
  TipState& s = State(tip);
  KillTimer(tip, kInitialTimer);
  Key key = s.pending;
  s.pending = Key();
  Tool* tool = Find(s, key);
  if (!tool || !s.active) return;
  HWND window = ToolWindow(*tool);
  if (!IsWindow(window) || !IsWindowVisible(window)) return;
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient((tool->flags & TTF_IDISHWND) ? window : tool->hwnd, &pt);
  bool inside;
  if (tool->flags & TTF_IDISHWND) {
    RECT client;
    GetClientRect(window, &client);
    inside = PtInRect(&client, pt) != FALSE;
  } else {
    inside = PtInRect(&tool->rect, pt) != FALSE;
  }
  if (inside) Show(tip, *tool);
}

void Relay(HWND tip, const MSG& m) {
  TipState& s = State(tip);
  if (!s.active || !IsMouseMessage(m.message)) return;
  POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  Tool* hit = nullptr;
  for (Tool& t : s.tools) {
    if (Hits(t, m.hwnd, pt)) {
      hit = &t;
      break;
    }
  }
  Key key = hit ? KeyOf(*hit) : Key();
  if (m.message != WM_MOUSEMOVE) {
    // A press or release hides the tip; it stays away while the pointer stays on the tool.
    Hide(tip);
    CancelPending(tip);
    s.suppressed = key;
    SyncLeaveWatch(tip);
    return;
  }
  if (!hit) {
    s.suppressed = Key();
    Hide(tip);
    CancelPending(tip);
    return;
  }
  if (key == s.suppressed || key == s.showing) return;
  bool wasShowing = s.showing.valid;
  s.suppressed = Key();
  Hide(tip);
  s.pending = key;
  SetTimer(tip, kInitialTimer, static_cast<UINT>(wasShowing ? s.reshowMs : s.initialMs), nullptr);
}

void RemoveTool(HWND tip, const TOOLINFOA* ti) {
  TipState& s = State(tip);
  auto it = std::find_if(s.tools.begin(), s.tools.end(),
                         [&](const Tool& t) { return t.hwnd == ti->hwnd && t.id == ti->uId; });
  if (it == s.tools.end()) return;
  Key key = KeyOf(*it);
  HWND window = ToolWindow(*it);
  bool subclassed = (it->flags & TTF_SUBCLASS) != 0;
  s.tools.erase(it);
  if (s.suppressed == key) s.suppressed = Key();
  if (s.showing == key) Hide(tip);
  if (s.pending == key) CancelPending(tip);
  SyncLeaveWatch(tip);
  if (subclassed) {
    bool stillUsed = std::any_of(s.tools.begin(), s.tools.end(), [&](const Tool& t) {
      return (t.flags & TTF_SUBCLASS) && ToolWindow(t) == window;
    });
    if (!stillUsed) Unsubclass(window, tip);
  }
}

LRESULT AddTool(HWND tip, const TOOLINFOA* ti) {
  if (!InfoReadable(ti)) return FALSE;
  Tool t;
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.hinst = ti->hinst;
  if (ti->cbSize >= offsetof(TOOLINFOA, lpReserved)) t.lParam = ti->lParam;
  CopyTextIn(t, ti->lpszText);
  State(tip).tools.push_back(t);
  if (t.flags & TTF_SUBCLASS) SubclassFor(ToolWindow(t), tip);
  return TRUE;
}

LRESULT GetText(HWND tip, WPARAM size, TOOLINFOA* ti) {
  if (!InfoReadable(ti) || !ti->lpszText || ti->lpszText == LPSTR_TEXTCALLBACKA) return 0;
  Tool* t = Find(State(tip), ti);
  size_t capacity = size ? size : kOldTextBuffer;
  if (!t) {
    ti->lpszText[0] = 0;
    return 0;
  }
  size_t n = std::min(t->text.size(), capacity - 1);
  std::memcpy(ti->lpszText, t->text.data(), n);
  ti->lpszText[n] = 0;
  return static_cast<LRESULT>(n);
}

// Fills the caller's record from a tool: flags, rectangle, module, its lParam where the record
// is long enough, and the text into the caller's buffer (which holds kOldTextBuffer characters).
LRESULT FillToolInfo(const Tool* t, TOOLINFOA* ti) {
  if (!t) return FALSE;
  ti->uFlags = t->flags;
  ti->rect = t->rect;
  ti->hinst = t->hinst;
  if (ti->cbSize >= offsetof(TOOLINFOA, lpReserved)) ti->lParam = t->lParam;
  if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACKA) {
    size_t n = std::min(t->text.size(), kOldTextBuffer - 1);
    std::memcpy(ti->lpszText, t->text.data(), n);
    ti->lpszText[n] = 0;
  }
  return TRUE;
}

LRESULT GetToolInfo(HWND tip, TOOLINFOA* ti) {
  return InfoReadable(ti) ? FillToolInfo(Find(State(tip), ti), ti) : FALSE;
}

// The tool at `index` in the order they were added: its window and id too.
LRESULT EnumTools(HWND tip, WPARAM index, TOOLINFOA* ti) {
  if (!InfoReadable(ti)) return FALSE;
  TipState& s = State(tip);
  if (index >= s.tools.size()) return FALSE;
  const Tool& t = s.tools[index];
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  return FillToolInfo(&t, ti);
}

void SetDelay(TipState& s, WPARAM which, LPARAM lParam) {
  int ms = static_cast<short>(LOWORD(lParam));
  bool reset = ms < 0;
  switch (which) {
    case TTDT_AUTOMATIC:
      s.initialMs = reset ? kDefaultInitialMs : ms;
      s.autoPopMs = reset ? kDefaultAutoPopMs : ms * 10;
      s.reshowMs = reset ? kDefaultReshowMs : ms / 5;
      break;
    case TTDT_INITIAL: s.initialMs = reset ? kDefaultInitialMs : ms; break;
    case TTDT_AUTOPOP: s.autoPopMs = reset ? kDefaultAutoPopMs : ms; break;
    case TTDT_RESHOW: s.reshowMs = reset ? kDefaultReshowMs : ms; break;
    default: break;
  }
}

void OnPaint(HWND tip) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(tip, &ps);
  if (hdc) {
    TipState& s = State(tip);
    RECT client;
    GetClientRect(tip, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Tool* t = Find(s, s.showing);
    if (t && !t->text.empty()) {
      HGDIOBJ old = SelectObject(hdc, FontOf(s));
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
      RECT r = client;
      InflateRect(&r, -(1 + AtDpi(kPadX)), -(1 + AtDpi(kPadY)));
      DrawTextA(hdc, t->text.c_str(), -1, &r, TextFormat(tip));
      if (old) SelectObject(hdc, old);
    }
  }
  EndPaint(tip, &ps);
}

void Destroyed(HWND tip) {
  auto it = States().find(tip);
  if (it == States().end()) return;
  std::set<HWND> windows;
  for (const Tool& t : it->second.tools) {
    if (t.flags & TTF_SUBCLASS) windows.insert(ToolWindow(t));
  }
  for (HWND w : windows) Unsubclass(w, tip);
  States().erase(it);
}

}  // namespace

LRESULT CALLBACK TooltipProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      States()[hWnd] = TipState();
      // Always a hidden popup that never takes the activation, whatever the caller asked.
      LONG style = GetWindowLongA(hWnd, GWL_STYLE);
      SetWindowLongA(hWnd, GWL_STYLE, (style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP);
      LONG ex = GetWindowLongA(hWnd, GWL_EXSTYLE);
      SetWindowLongA(hWnd, GWL_EXSTYLE, ex | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      Destroyed(hWnd);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    case WM_PAINT:
      OnPaint(hWnd);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_SETFONT:
      State(hWnd).font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FontOf(State(hWnd)));
    case WM_TIMER:
      if (wParam == kInitialTimer) {
        OnInitialDelay(hWnd);
      } else if (wParam == kAutoPopTimer) {
        TipState& s = State(hWnd);
        Key shown = s.showing;
        s.suppressed = shown;  // watched until the pointer leaves
        Hide(hWnd);
      } else if (wParam == kLeaveTimer) {
        OnLeaveWatch(hWnd);
      }
      return 0;
    case TTM_ACTIVATE:
      State(hWnd).active = wParam != 0;
      if (!wParam) {
        State(hWnd).suppressed = Key();
        Hide(hWnd);
        CancelPending(hWnd);
      }
      return 0;
    case TTM_ADDTOOLA:
      return AddTool(hWnd, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_DELTOOLA: {
      const TOOLINFOA* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      if (InfoReadable(ti)) RemoveTool(hWnd, ti);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      const TOOLINFOA* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      Tool* t = InfoReadable(ti) ? Find(State(hWnd), ti) : nullptr;
      if (t) t->rect = ti->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      const TOOLINFOA* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      TipState& s = State(hWnd);
      Tool* t = InfoReadable(ti) ? Find(s, ti) : nullptr;
      if (!t) return 0;
      CopyTextIn(*t, ti->lpszText);
      if (s.showing == KeyOf(*t)) {
        Tool copy = *t;
        if (copy.text.empty()) {
          Hide(hWnd);
        } else {
          Show(hWnd, copy);
        }
      }
      return 0;
    }
    case TTM_GETTEXTA:
      return GetText(hWnd, wParam, reinterpret_cast<TOOLINFOA*>(lParam));
    case TTM_GETTOOLINFOA:
      return GetToolInfo(hWnd, reinterpret_cast<TOOLINFOA*>(lParam));
    case TTM_ENUMTOOLSA:
      return EnumTools(hWnd, wParam, reinterpret_cast<TOOLINFOA*>(lParam));
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(State(hWnd).tools.size());
    case TTM_SETDELAYTIME:
      SetDelay(State(hWnd), wParam, lParam);
      return 0;
    case TTM_GETDELAYTIME: {
      const TipState& s = State(hWnd);
      switch (wParam) {
        case TTDT_INITIAL: return s.initialMs;
        case TTDT_AUTOPOP: return s.autoPopMs;
        case TTDT_RESHOW: return s.reshowMs;
        default: return s.initialMs;
      }
    }
    case TTM_RELAYEVENT: {
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      if (m) Relay(hWnd, *m);
      return 0;
    }
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace controls
