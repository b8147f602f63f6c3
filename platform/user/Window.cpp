// Windows: creation, destruction, window words and text, the tree of parents and owners.
#include <algorithm>
#include <new>

#include "Testing.h"
#include "user/Internal.h"
#include "user/controls/ControlsInternal.h"
#include "user/dialog/DialogInternal.h"

namespace user {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kCascadeStep = 24;

display::WindowOptions OptionsFor(DWORD style, DWORD exStyle, HWND owner) {
  display::WindowOptions o;
  bool popup = (style & WS_POPUP) != 0;
  bool caption = (style & WS_CAPTION) == WS_CAPTION;
  o.decorated = !popup || caption;
  o.popup = popup && !caption;
  o.taskbar = (exStyle & WS_EX_APPWINDOW) != 0 || (!owner && !(exStyle & WS_EX_TOOLWINDOW) && !o.popup);
  o.closeBox = (style & WS_SYSMENU) != 0;
  o.minimizeBox = (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX);
  o.maximizeBox = (style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX);
  o.resizable = (style & WS_THICKFRAME) != 0;
  return o;
}

void Unlink(Window* w) {
  State& s = S();
  if (w->parent) {
    if (Window* p = W(w->parent)) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), w->handle), c.end());
    }
  } else {
    auto& t = s.topLevels;
    t.erase(std::remove(t.begin(), t.end(), w->handle), t.end());
  }
}

// Releases what the entry holds and frees it; no messages.
void Discard(Window* w) {
  HWND h = w->handle;
  KillTimersOf(h);
  PurgeMessagesOf(h);
  ReleaseDCsOf(h);
  ForgetWindow(h, false);
  Unlink(w);
  if (w->displayId != 0) {
    if (display::Display* d = Disp()) d->DestroyWindow(w->displayId);
    w->displayId = 0;
  }
  // Owned windows whose owner goes lose their owner (they were destroyed first when DestroyWindow ran).
  for (HWND t : S().topLevels)
    if (Window* o = W(t); o && o->owner == h) o->owner = nullptr;
  if (w->cls) --w->cls->windows;
  // What the dialog manager and the controls keep for the window goes with it, whichever
  // procedure saw (or missed) its WM_NCDESTROY.
  dialog::WindowGone(h);
  controls::StaticGone(h);
  controls::ButtonGone(h);
  FreeWindow(h);
}

// The fault seam of the tests: window creations, and the one that is refused.
long g_creations = 0;
long g_failCountdown = 0;  // > 0: creations left until the one that fails

bool RefusedByTest() {
  ++g_creations;
  return g_failCountdown > 0 && --g_failCountdown == 0;
}

// The walks of a destruction copy no lists, so that destroying needs no memory: a list that a
// window procedure changes meanwhile is read again by position.
template <class F>
void ForEachInSubtree(HWND h, F&& fn) {
  if (!W(h)) return;
  fn(h);
  for (size_t i = 0;; ++i) {
    Window* w = W(h);
    if (!w || i >= w->children.size()) break;
    ForEachInSubtree(w->children[i], fn);
  }
}

bool InSubtree(HWND root, HWND h) {
  for (Window* w = W(h); w; w = W(w->parent))
    if (w->handle == root) return true;
  return false;
}

void SendDestroy(HWND h) {
  ForEachInSubtree(h, [](HWND x) {
    if (W(x)) SendMessageA(x, WM_DESTROY, 0, 0);
  });
}

void SendNcDestroy(HWND h) {
  // Children first, in order; each one leaves the list when it goes.
  for (;;) {
    Window* w = W(h);
    if (!w || w->children.empty()) break;
    HWND c = w->children.front();
    if (!W(c)) {
      w->children.erase(w->children.begin());  // a stale entry
      continue;
    }
    SendNcDestroy(c);
    if ((w = W(h)) && !w->children.empty() && w->children.front() == c) w->children.erase(w->children.begin());
  }
  if (!W(h)) return;
  SendMessageA(h, WM_NCDESTROY, 0, 0);
  if (Window* w = W(h)) Discard(w);
}

// Destroys the top-level windows `owner` owns, in z-order; those a hook keeps stay.
void DestroyOwned(HWND owner) {
  State& s = S();
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = 0; i < s.topLevels.size(); ++i) {
      HWND t = s.topLevels[i];
      Window* o = W(t);
      if (!o || o->owner != owner || o->destroying) continue;
      DestroyWindow(t);
      if (!W(t) || W(t)->destroying) {
        progress = true;  // the list may have changed: start again
        break;
      }
    }
  }
}

LONG_PTR ReadExtra(Window* w, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
    SetError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (size == sizeof(LONG_PTR)) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof(v));
    return v;
  }
  LONG v;
  std::memcpy(&v, w->extra.data() + index, sizeof(v));
  return v;
}

LONG_PTR WriteExtra(Window* w, int index, size_t size, LONG_PTR value) {
  if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
    SetError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR old = ReadExtra(w, index, size);
  if (size == sizeof(LONG_PTR)) {
    std::memcpy(w->extra.data() + index, &value, sizeof(value));
  } else {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof(v));
  }
  return old;
}

LONG_PTR GetLongImpl(HWND hWnd, int index, size_t size) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
  }
  return ReadExtra(w, index, size);
}

LONG_PTR SetLongImpl(HWND hWnd, int index, LONG_PTR value, size_t size) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      if (!value) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT: {
      old = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
      if (!w->parent) {
        HWND owner = reinterpret_cast<HWND>(value);
        owner = (owner && !IsDesktop(owner)) ? RootOf(owner) : nullptr;
        if (owner != w->handle) w->owner = owner;
      }
      return old;
    }
    case GWL_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE:
      old = static_cast<LONG>(w->style);
      w->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
  }
  return WriteExtra(w, index, size, value);
}

}  // namespace

void DestroyAll() {
  State& s = S();
  s.hooks.clear();
  for (int guard = 0; guard < 4 && !s.topLevels.empty(); ++guard) {
    std::vector<HWND> tops = s.topLevels;
    for (HWND h : tops) DestroyWindow(h);
  }
  // Whatever a window procedure kept alive by refusing its destruction goes without messages.
  for (Slot& slot : s.slots)
    if (slot.window) {
      slot.window->destroying = true;
    }
  for (size_t i = 0; i < s.slots.size(); ++i)
    if (s.slots[i].window) Discard(s.slots[i].window.get());
}

void SetWindowTextInternal(Window* w, const char* text) {
  w->text = text ? text : "";
  if (!w->parent && w->displayId != 0)
    if (display::Display* d = Disp()) d->SetTitle(w->displayId, w->text);
}

}  // namespace user

using namespace user;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menuOrId, HINSTANCE hInstance,
                            LPVOID param) {
  State& s = S();
  WndClass* c = FindClass(className);
  if (!c) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (IsDesktop(parent)) parent = nullptr;
  bool child = (style & WS_CHILD) != 0;
  HWND owner = nullptr;
  if (parent && !W(parent)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (child && !parent) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!child && parent) {
    owner = RootOf(parent);
    parent = nullptr;
  }
  if (!child) {
    static int cascade = 0;
    if (x == CW_USEDEFAULT) {
      x = y = kCascadeStep * (1 + cascade++ % 8);
    }
    if (width == CW_USEDEFAULT) {
      width = kDefaultWidth;
      height = kDefaultHeight;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  x = ClampCoord(x);
  y = ClampCoord(y);
  width = ClampSize(width);
  height = ClampSize(height);
  if (windowName && IS_INTRESOURCE(windowName)) windowName = "";  // an ordinal is no text

  Window* w = nullptr;
  try {
    w = RefusedByTest() ? nullptr : NewWindow();
  } catch (const std::bad_alloc&) {
    w = nullptr;
  }
  if (!w) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HWND h = w->handle;
  // Memory running out throws out of what follows (the tables, the display, a window
  // procedure or hook): the window to be goes as after a refusal, and the exception passes on.
  bool created = false;  // WM_NCCREATE was answered
  try {
    w->cls = c;
    ++c->windows;
    w->proc = c->proc ? c->proc : DefWindowProcA;
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    w->id = reinterpret_cast<LONG_PTR>(menuOrId);
    w->instance = hInstance;
    w->parent = parent;
    w->owner = owner;
    w->rect = RECT{x, y, x + width, y + height};
    w->extra.assign(static_cast<size_t>(c->wndExtra), 0);
    if (parent) {
      w->uiState = W(parent)->uiState;  // a new child shows the cues its parent shows
      W(parent)->children.push_back(h);
    } else {
      s.topLevels.insert(s.topLevels.begin(), h);
      if (display::Display* d = Disp()) {
        w->displayId = d->CreateWindow(x, y, std::max(width, 1), std::max(height, 1), windowName ? windowName : "",
                                       OptionsFor(style, exStyle, owner));
        FrameChanged(h);
      }
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent ? parent : owner;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!s.hooks.empty()) {
      CBT_CREATEWNDA cbt{&cs, HWND_TOP};
      if (CallHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&cbt)) != 0) {
        if ((w = W(h))) Discard(w);
        return nullptr;
      }
      if (!(w = W(h))) return nullptr;
      // The hook may have moved or resized the window to be.
      int hx = ClampCoord(cs.x), hy = ClampCoord(cs.y);
      w->rect = RECT{hx, hy, hx + ClampSize(cs.cx), hy + ClampSize(cs.cy)};
    }
    if (!parent && w->displayId) {
      // The position asked for (or the hook's) is the frame's, where the desktop draws one;
      // the display window follows what the hook and the frame made of it.
      RECT& r = w->rect;
      const int cw = r.right - r.left, ch = r.bottom - r.top;
      const int left = ClampCoord(r.left + w->frame.left), top = ClampCoord(r.top + w->frame.top);
      r = RECT{left, top, left + cw, top + ch};
      if (left != x || top != y || cw != width || ch != height) {
        if (display::Display* d = Disp()) d->MoveResize(w->displayId, left, top, std::max(cw, 1), std::max(ch, 1));
      }
    }

    if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
      if (W(h)) SendMessageA(h, WM_NCDESTROY, 0, 0);
      if ((w = W(h))) Discard(w);
      return nullptr;
    }
    created = true;
    if (!W(h)) return nullptr;
    if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
      DestroyWindow(h);
      return nullptr;
    }
    if (!(w = W(h))) return nullptr;
    w->created = true;
    SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if (!(w = W(h))) return nullptr;
    SendMessageA(h, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if (!(w = W(h))) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(h, w->parent ? SW_SHOWNA : SW_SHOW);
    return W(h) ? h : nullptr;
  } catch (...) {
    if (created && W(h)) DestroyWindow(h);
    if (Window* left = W(h)) Discard(left);
    throw;
  }
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  State& s = S();
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->destroying) return TRUE;
  if (!s.hooks.empty() && CallHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0) != 0) return FALSE;
  if (!(w = W(hWnd)) || w->destroying) return TRUE;
  w->destroying = true;

  // Owned windows go first.
  if (!w->parent) {
    DestroyOwned(hWnd);
    if (!(w = W(hWnd))) return TRUE;
  }

  ForEachInSubtree(hWnd, [](HWND h) { W(h)->destroying = true; });

  // Hide it.
  if (w->style & WS_VISIBLE) {
    bool shown = IsVisibleChain(w);
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (w->parent) {
      try {
        if (shown) InvalidateParentArea(w, w->rect);
      } catch (const std::bad_alloc&) {
        // Memory ran out: the parent keeps the pixels until it paints again; the window goes.
      }
    } else if (w->displayId != 0) {
      if (display::Display* d = Disp()) d->Show(w->displayId, false);
    }
  }

  ForEachInSubtree(hWnd, [](HWND h) { ForgetWindow(h, true); });
  if (s.active && InSubtree(hWnd, s.active)) ActivateAfterLoss(s.active);

  SendDestroy(hWnd);
  SendNcDestroy(hWnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return (W(hWnd) != nullptr || IsDesktop(hWnd)) ? TRUE : FALSE; }

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int index) { return GetLongImpl(hWnd, index, sizeof(LONG_PTR)); }

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value) {
  return SetLongImpl(hWnd, index, value, sizeof(LONG_PTR));
}

LONG WINAPI GetWindowLongA(HWND hWnd, int index) {
  return static_cast<LONG>(GetLongImpl(hWnd, index, sizeof(LONG)));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int index, LONG value) {
  return static_cast<LONG>(SetLongImpl(hWnd, index, value, sizeof(LONG)));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR text) {
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  text[0] = '\0';
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND WINAPI GetParent(HWND hWnd) {
  Window* w = W(hWnd);
  if (!w) {
    if (!IsDesktop(hWnd)) SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND WINAPI GetAncestor(HWND hWnd, UINT flags) {
  Window* w = W(hWnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : Desktop();
    case GA_ROOT: return RootOf(hWnd);
    case GA_ROOTOWNER: {
      HWND r = RootOf(hWnd);
      for (int guard = 0; guard < 1000; ++guard) {
        Window* x = W(r);
        if (!x || !x->owner) break;
        r = x->owner;
      }
      return r;
    }
  }
  return nullptr;
}

HWND WINAPI GetDesktopWindow() { return Desktop(); }

BOOL WINAPI IsChild(HWND parent, HWND hWnd) {
  Window* w = W(hWnd);
  if (!w || !parent) return FALSE;
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = W(w->parent);
  }
  return FALSE;
}

HWND WINAPI GetTopWindow(HWND hWnd) {
  if (!hWnd || IsDesktop(hWnd)) {
    State& s = S();
    return s.topLevels.empty() ? nullptr : s.topLevels.front();
  }
  Window* w = W(hWnd);
  if (!w || w->children.empty()) return nullptr;
  return w->children.front();
}

HWND WINAPI GetWindow(HWND hWnd, UINT cmd) {
  if (IsDesktop(hWnd)) return cmd == GW_CHILD ? GetTopWindow(nullptr) : nullptr;
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND>* siblings = &S().topLevels;
  if (w->parent) siblings = &W(w->parent)->children;
  auto it = std::find(siblings->begin(), siblings->end(), hWnd);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings->empty() ? nullptr : siblings->front();
    case GW_HWNDLAST: return siblings->empty() ? nullptr : siblings->back();
    case GW_HWNDNEXT: return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    case GW_OWNER: return w->parent ? nullptr : w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
  }
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND WINAPI SetParent(HWND hWnd, HWND newParent) {
  State& s = S();
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (IsDesktop(newParent)) newParent = nullptr;
  if (newParent && !W(newParent)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window cannot become its own descendant.
  if (newParent && (newParent == hWnd || IsChild(hWnd, newParent))) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent ? w->parent : Desktop();
  if (w->parent == newParent) return old;
  bool shown = IsVisibleChain(w);
  if (shown && w->parent) InvalidateParentArea(w, w->rect);
  Unlink(w);
  if (newParent) {
    if (w->displayId != 0) {
      if (display::Display* d = Disp()) d->DestroyWindow(w->displayId);
      w->displayId = 0;
      w->damage.Clear();
    }
    w->parent = newParent;
    w->owner = nullptr;
    W(newParent)->children.insert(W(newParent)->children.begin(), hWnd);
  } else {
    w->parent = nullptr;
    s.topLevels.insert(s.topLevels.begin(), hWnd);
    if (display::Display* d = Disp()) {
      w->displayId = d->CreateWindow(w->rect.left, w->rect.top, std::max(w->Width(), 1), std::max(w->Height(), 1),
                                     w->text, OptionsFor(w->style, w->exStyle, nullptr));
      if (w->style & WS_VISIBLE) d->Show(w->displayId, true);
    }
  }
  RetargetDCs(RootOf(hWnd));
  if (IsVisibleChain(w)) InvalidateAll(w, true);
  return old;
}

namespace platform_test {
void FailWindowCreation(long n) { user::g_failCountdown = n > 0 ? n : 0; }
long WindowCreationCount() { return user::g_creations; }
}  // namespace platform_test
