// Input from the display turned into messages: the mouse to the capture or the window under
// the pointer (with WM_SETCURSOR, activation and double clicks), keys to the focus, and the
// desktop's window events. Also the key state and TranslateMessage.
#include <algorithm>
#include <cstdlib>

#include "user/Internal.h"

namespace user {

namespace {

constexpr UINT kDoubleClickMs = 500;

void SetKey(int vk, bool down) {
  uint8_t& k = S().keys[vk & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = down ? static_cast<uint8_t>(k | 0x80) : static_cast<uint8_t>(k & ~0x80);
}

bool KeyDown(int vk) { return (S().keys[vk & 0xFF] & 0x80) != 0; }

void ApplyModifiers(unsigned mods) {
  if (KeyDown(VK_SHIFT) != ((mods & display::kModShift) != 0)) SetKey(VK_SHIFT, (mods & display::kModShift) != 0);
  if (KeyDown(VK_CONTROL) != ((mods & display::kModCtrl) != 0)) SetKey(VK_CONTROL, (mods & display::kModCtrl) != 0);
  if (KeyDown(VK_MENU) != ((mods & display::kModAlt) != 0)) SetKey(VK_MENU, (mods & display::kModAlt) != 0);
}

WPARAM MouseFlags() {
  WPARAM f = 0;
  if (KeyDown(VK_LBUTTON)) f |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) f |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) f |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) f |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

int ButtonVk(int button) { return button == 2 ? VK_RBUTTON : button == 3 ? VK_MBUTTON : VK_LBUTTON; }

UINT ButtonMessage(int button, bool down, bool dbl) {
  UINT base = button == 2 ? WM_RBUTTONDOWN : button == 3 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  if (!down) return base + 1;
  return dbl ? base + 2 : base;
}

bool IsDoubleClick(HWND target, int button, const display::Event& ev) {
  State& s = S();
  bool dbl = false;
  Window* w = W(target);
  if (w && (w->cls->style & CS_DBLCLKS) && !s.lastDownWasDouble && s.lastDownWindow == target &&
      s.lastDownButton == button && ev.timeMs >= s.lastDownTime && ev.timeMs - s.lastDownTime <= kDoubleClickMs &&
      std::abs(ev.x - s.lastDownPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(ev.y - s.lastDownPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
    dbl = true;
  }
  s.lastDownWasDouble = dbl;
  s.lastDownWindow = target;
  s.lastDownButton = button;
  s.lastDownTime = ev.timeMs;
  s.lastDownPos = POINT{ev.x, ev.y};
  return dbl;
}

// The visible, enabled window that `owner` owns (directly or through others), topmost first.
HWND EnabledPopupOf(HWND owner) {
  for (HWND t : S().topLevels) {
    Window* w = W(t);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) || (w->exStyle & WS_EX_TOOLWINDOW)) continue;
    for (HWND o = w->owner; o; o = W(o) ? W(o)->owner : nullptr)
      if (o == owner) return t;
  }
  return nullptr;
}

// Leave tracking (TrackMouseEvent with TME_LEAVE). The tracked window is left when the pointer
// is no longer over its client area: over another of our windows, over one of its children,
// over its non-client area, or away from all of our windows (the display tells that, and the
// point then belongs to another program's window or the desktop). WM_MOUSELEAVE then goes to
// it once, and the tracking ends.
//
// How the capture goes with it. The documentation says that the leave comes when the cursor
// leaves the tracked window's client area, and that a capture gets the mouse over the
// program's own windows, but over another program's window only while a mouse button is
// down; it does not say how the two meet. We take what Windows programs rely on: the leave
// follows the window the mouse input goes to. A window holding the capture gets the moves
// over all of our windows and, while a button is down, everywhere: it is not left then (a
// press dragged out of a control hears no leave until the capture ends and the next input
// goes elsewhere). With no button down, a pointer away from our windows is beyond the
// capture's reach, so the capturing window is left there like any other.
//
// The window the mouse is over as the tracking sees it, or null; `top` is the top-level
// window the display delivered the input to, if any.
HWND UnderMouseForTracking(HWND top) {
  State& s = S();
  bool held = KeyDown(VK_LBUTTON) || KeyDown(VK_RBUTTON) || KeyDown(VK_MBUTTON);
  if (W(s.capture) && (held || !s.pointerOutside)) return s.capture;
  if (s.pointerOutside) return nullptr;
  int hit = HTCLIENT;
  HWND under = top ? HitTestOn(top, s.pointer, &hit) : HitTest(s.pointer, true, &hit);
  return hit == HTCLIENT ? under : nullptr;
}

// After each mouse input: the tracked window hears that it was left. The leave is queued
// behind the input that made it, so that the window a move went to reads the move first, as
// when the system makes the leave while the move is read.
void CheckLeave(HWND top) {
  State& s = S();
  HWND tracked = s.trackLeave;
  if (!tracked) return;
  if (!W(tracked)) {
    s.trackLeave = nullptr;
    return;
  }
  if (UnderMouseForTracking(top) == tracked) return;
  s.trackLeave = nullptr;
  s.input.push_back(MSG{tracked, WM_MOUSELEAVE, 0, 0, static_cast<DWORD>(NowMs()), s.pointer});
}

void MouseInput(const display::Event& ev) {
  State& s = S();
  s.pointer = POINT{ev.x, ev.y};
  s.lastInputKeyboard = false;
  ApplyModifiers(ev.mods);
  bool down = ev.type == display::EventType::MouseDown;
  bool up = ev.type == display::EventType::MouseUp;
  if (down || up) SetKey(ButtonVk(ev.button), down);

  // The display tells which of our windows the pointer is over; 0 on a move is the pointer
  // leaving all of them, for another program's window or the desktop.
  s.pointerOutside = ev.window == 0;
  HWND target = nullptr;
  int hit = HTCLIENT;
  bool captured = W(s.capture) != nullptr;
  if (captured) {
    // Over another program's window or the desktop the capture gets the mouse only while a
    // button is held (SetCapture); the leave itself is told by TrackMouseEvent's WM_MOUSELEAVE.
    bool held = KeyDown(VK_LBUTTON) || KeyDown(VK_RBUTTON) || KeyDown(VK_MBUTTON);
    if (s.pointerOutside && !held && !down && !up) return;
    target = s.capture;
  } else if (!s.pointerOutside) {
    target = HitTestOn(TopFromDisplay(ev.window), s.pointer, &hit);
  }
  if (!target) return;

  UINT msg = WM_MOUSEMOVE;
  if (down || up) msg = ButtonMessage(ev.button, down, down && IsDoubleClick(target, ev.button, ev));

  if (!captured) {
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
    if (!W(target)) return;
    if (hit == HTERROR) {
      // A press on a window disabled by its modal popup brings that popup forward.
      if (down)
        if (HWND popup = EnabledPopupOf(target)) SetActiveInternal(popup, WA_CLICKACTIVE);
      return;
    }
    if (down) {
      HWND top = RootOf(target);
      if (top != s.active || !s.appActive) {
        LRESULT r = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, msg));
        if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && W(top)) {
          if (s.appActive) {
            SetActiveInternal(top, WA_CLICKACTIVE);
          } else {
            // The press reached us while another program is in front (the desktop gave no
            // focus for it: another button was held down): it brings the program forward, as
            // a click does, before the window acts on it.
            if (Window* t = W(top); t && t->displayId != 0)
              if (display::Display* d = Disp()) d->Raise(t->displayId);
            AppActivate(true, top);
          }
        }
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
      }
      if (!W(target)) return;
    }
    if (hit != HTCLIENT) return;  // no non-client area of ours takes mouse messages
  }
  POINT o = ClientOrigin(W(target));
  MSG m{target, msg, MouseFlags(), MAKELPARAM(ev.x - o.x, ev.y - o.y), static_cast<DWORD>(ev.timeMs),
        POINT{ev.x, ev.y}};
  s.input.push_back(m);
}

void Mouse(const display::Event& ev) {
  MouseInput(ev);
  CheckLeave(TopFromDisplay(ev.window));
}

void Key(const display::Event& ev) {
  State& s = S();
  int vk = ev.vk & 0xFF;
  bool down = ev.type == display::EventType::KeyDown;
  bool wasDown = KeyDown(vk);
  s.lastInputKeyboard = true;
  if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) ApplyModifiers(ev.mods);
  SetKey(vk, down);
  bool alt = KeyDown(VK_MENU) || vk == VK_MENU;
  HWND target = W(s.focus) ? s.focus : nullptr;
  bool noFocus = target == nullptr;
  if (!target && s.appActive && W(s.active)) target = s.active;
  if (!target) target = TopFromDisplay(ev.window);
  if (!target) return;
  bool sys = (alt && !KeyDown(VK_CONTROL)) || noFocus;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  if (alt) lp |= 1L << 29;
  if (wasDown || !down) lp |= 1L << 30;
  if (!down) lp |= static_cast<LPARAM>(0x80000000UL);
  s.input.push_back(MSG{target, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<DWORD>(lp)),
                        static_cast<DWORD>(ev.timeMs), s.pointer});
}

void Minimized(HWND top, bool minimized) {
  Window* w = W(top);
  if (!w || ((w->style & WS_MINIMIZE) != 0) == minimized) return;
  if (minimized) {
    w->style |= WS_MINIMIZE;
    SendMessageA(top, WM_SIZE, SIZE_MINIMIZED, 0);
  } else {
    w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
    SendMessageA(top, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if ((w = W(top))) InvalidateAll(w, true);
  }
}

// The character of a key on the US layout, or 0.
int CharOf(int vk, bool shift, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return vk - 'A' + 1;
    bool caps = (S().keys[0x14] & 0x01) != 0;  // VK_CAPITAL toggled
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= 0x60 && vk <= 0x69) return '0' + (vk - 0x60);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return '\t';
    case VK_BACK: return 0x08;
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
  }
  return 0;
}

}  // namespace

HWND TopFromDisplay(int displayId) {
  if (displayId == 0) return nullptr;
  for (HWND t : S().topLevels)
    if (Window* w = W(t); w && w->displayId == displayId) return t;
  return nullptr;
}

void TranslateRaw(const display::Event& ev) {
  State& s = S();
  using display::EventType;
  switch (ev.type) {
    case EventType::MouseMove:
    case EventType::MouseDown:
    case EventType::MouseUp: Mouse(ev); break;
    case EventType::KeyDown:
    case EventType::KeyUp: Key(ev); break;
    case EventType::Close: {
      HWND top = TopFromDisplay(ev.window);
      if (Window* w = W(top); w && !(w->style & WS_DISABLED))
        s.input.push_back(MSG{top, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(ev.x, ev.y), static_cast<DWORD>(ev.timeMs),
                              POINT{ev.x, ev.y}});
      break;
    }
    case EventType::Exposed:
      if (Window* w = W(TopFromDisplay(ev.window))) InvalidateAll(w, true);
      break;
    case EventType::FocusGained:
    case EventType::FocusLost: {
      // Only where the focus ends counts: the desktop focusing each window we show, or moving
      // the focus from one of ours to another, is no deactivation of the program.
      bool later = std::any_of(s.raw.begin(), s.raw.end(), [](const display::Event& e) {
        return e.type == EventType::FocusGained || e.type == EventType::FocusLost;
      });
      if (!later) AppActivate(ev.type == EventType::FocusGained, TopFromDisplay(ev.window));
      break;
    }
    case EventType::Minimized: Minimized(TopFromDisplay(ev.window), true); break;
    case EventType::Restored: Minimized(TopFromDisplay(ev.window), false); break;
    case EventType::Quit:
      s.quit = true;
      s.quitCode = 0;
      break;
    case EventType::Moved: MovedByDesktop(TopFromDisplay(ev.window), ev.x, ev.y); break;
    case EventType::Restacked: Restacked(); break;
    case EventType::FrameChanged: FrameChanged(TopFromDisplay(ev.window)); break;
    case EventType::None: break;
  }
}

}  // namespace user

using namespace user;

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT m = msg->message;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
  int ch = CharOf(static_cast<int>(msg->wParam & 0xFF), KeyDown(VK_SHIFT), KeyDown(VK_CONTROL) && !KeyDown(VK_MENU));
  if (ch != 0)
    PostFront(MSG{msg->hwnd, m == WM_KEYDOWN ? static_cast<UINT>(WM_CHAR) : static_cast<UINT>(WM_SYSCHAR),
                  static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  return TRUE;
}

short WINAPI GetKeyState(int vk) {
  uint8_t k = S().keys[vk & 0xFF];
  return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

short WINAPI GetAsyncKeyState(int vk) {
  uint8_t k = S().keys[vk & 0xFF];
  return static_cast<short>((k & 0x80) ? 0x8000 : 0);
}

UINT WINAPI GetDoubleClickTime() { return kDoubleClickMs; }

// Only leave tracking is made here (see UnderMouseForTracking for the rule and the capture).
// One window is tracked at a time, the one the mouse is over: a request for another one
// tells the window tracked before that it was left.
BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  State& s = S();
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (s.trackLeave && !W(s.trackLeave)) s.trackLeave = nullptr;
  if (track->dwFlags & TME_QUERY) {
    // What would make the tracking that is on now.
    track->dwFlags = s.trackLeave ? TME_LEAVE : 0;
    track->hwndTrack = s.trackLeave;
    track->dwHoverTime = 0;
    return TRUE;
  }
  if (track->dwFlags & ~static_cast<DWORD>(TME_LEAVE | TME_CANCEL)) {
    SetError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  HWND h = track->hwndTrack;
  if (!W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    if (s.trackLeave == h) s.trackLeave = nullptr;
    return TRUE;
  }
  if (s.trackLeave == h) return TRUE;
  // Not over the window now: the leave comes at once and no tracking is kept.
  if (UnderMouseForTracking(nullptr) != h) return PostMessageA(h, WM_MOUSELEAVE, 0, 0);
  if (HWND before = s.trackLeave) PostMessageA(before, WM_MOUSELEAVE, 0, 0);
  s.trackLeave = h;
  return TRUE;
}
