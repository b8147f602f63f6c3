// Where windows are: rectangles, coordinates, showing, enabling, z-order and hit testing.
#include <algorithm>

#include "user/Hooks.h"
#include "user/Internal.h"

namespace user {

namespace {

// Half-open test: the right and bottom edges lie outside, so {0,0,10,10} holds (9,9) but not
// (10,0).
bool PtIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Returns the z-ordered list w is stacked in: its parent's children, or the top-level list. Index
// 0 is the top, since HWND_TOP inserts there and hit tests scan from the front.
std::vector<HWND>& SiblingsOf(Window* w) {
  if (w->parent) return W(w->parent)->children;
  return S().topLevels;
}

bool IsTopmost(HWND h) {
  Window* w = W(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Places a top-level window at the top of its band (topmost windows above the others), with
// the windows it owns above it.
void RaiseTopLevel(HWND h, int depth) {
  State& s = S();
  Window* w = W(h);
  // The depth cap bounds the recursion through owned windows, so an ownership chain that loops
  // back stops after 64 levels.
  if (!w || depth > 64) return;
  auto& t = s.topLevels;
  // Taking h out first means it is listed only once after the insert below.
  t.erase(std::remove(t.begin(), t.end(), h), t.end());
  size_t at = 0;
  // A topmost window goes to index 0. Any other goes just after the run of topmost windows at the
  // front, so raising B in [T1,T2,A,B] gives [T1,T2,B,A].
  if (!(w->exStyle & WS_EX_TOPMOST))
    while (at < t.size() && IsTopmost(t[at])) ++at;
  t.insert(t.begin() + static_cast<long>(at), h);
  if (w->displayId != 0 && (w->style & WS_VISIBLE))
    if (display::Display* d = Disp()) d->Raise(w->displayId);
  // Owned windows are collected front to back and raised back to front, so they end above h in
  // their old relative order: [o1,o2] is raised o2 then o1, giving o1,o2,h. Each raise also lifts
  // what that window owns.
  std::vector<HWND> owned;
  for (HWND o : t)
    if (Window* x = W(o); x && x->owner == h) owned.push_back(o);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it, depth + 1);
}

void Reorder(Window* w, HWND after) {
  HWND h = w->handle;
  // For a top-level window the three front values set or clear WS_EX_TOPMOST, then go through
  // RaiseTopLevel, which keeps the topmost band and owned windows. HWND_BOTTOM or a window handle
  // only edits the list.
  if (!w->parent) {
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      RaiseTopLevel(h, 0);
      return;
    }
  }
  auto& sib = SiblingsOf(w);
  sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
  // Among children the topmost values mean the same as HWND_TOP.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    sib.insert(sib.begin(), h);
  } else if (after == HWND_BOTTOM) {
    sib.push_back(h);
  } else {
    // h goes just below `after`; an `after` that is not a sibling puts h at the front.
    auto it = std::find(sib.begin(), sib.end(), after);
    sib.insert(it == sib.end() ? sib.begin() : it + 1, h);
  }
}

// Deepest window at `pt` (client coordinates of w) that answers the hit test, or null when
// w and everything in it is transparent there.
HWND Descend(HWND h, POINT pt, POINT screen, bool forInput, int* hit) {
  Window* w = W(h);
  if (!w) return nullptr;
  // A copy is scanned because the WM_NCHITTEST handlers run below may change the children list.
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    Window* cw = W(c);
    // Children are tried from the top of the z-order. A child's rect is in its parent's client
    // coordinates, so the point is shifted by its origin: (50,40) in a child at (10,20) becomes
    // (40,20).
    if (!cw || !(cw->style & WS_VISIBLE) || !PtIn(cw->rect, pt)) continue;
    // For input, a disabled child hides its whole subtree, and the search falls through to the
    // windows below it and then to h.
    if (forInput && (cw->style & WS_DISABLED)) continue;
    HWND r = Descend(c, POINT{pt.x - cw->rect.left, pt.y - cw->rect.top}, screen, forInput, hit);
    if (r) return r;
  }
  // A handler run during the descent may have destroyed h.
  if (!W(h)) return nullptr;
  // WM_NCHITTEST always gets the screen point, at whatever depth the descent is.
  LRESULT code = SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  if (code == HTTRANSPARENT || !W(h)) return nullptr;
  // Only the answering window writes the hit code, so a transparent window leaves it untouched.
  if (hit) *hit = static_cast<int>(code);
  return h;
}

void SendPosChanged(HWND h, HWND after, UINT flags) {
  Window* w = W(h);
  if (!w) return;
  // The position reported is the outer rectangle, which includes the frame for a top-level window,
  // the same form SetWindowPos takes.
  RECT r = OuterRect(w);
  WINDOWPOS wp{h, after, r.left, r.top, r.right - r.left, r.bottom - r.top, flags};
  SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

}  // namespace

// Adds each rect's left and top up the parent chain. A top-level rect is in screen coordinates, so
// the sum is the client area's screen origin: a child at (10,20) in a top-level window at (100,50)
// gives (110,70).
POINT ClientOrigin(const Window* w) {
  POINT p{0, 0};
  while (w) {
    p.x += w->rect.left;
    p.y += w->rect.top;
    w = w->parent ? W(w->parent) : nullptr;
  }
  return p;
}

// A top-level window's rectangle takes in the frame the desktop draws around it, as the
// caption and borders of a window belong to it; positions given for it are the frame's.
RECT OuterRect(const Window* w) {
  // For example, a client rect {100,50,500,350} with frame {4,30,4,4} gives {96,20,504,354}. Child
  // rects are returned unchanged.
  RECT r = w->rect;
  if (!w->parent) {
    r.left -= w->frame.left;
    r.top -= w->frame.top;
    r.right += w->frame.right;
    r.bottom += w->frame.bottom;
  }
  return r;
}

void FrameChanged(HWND top) {
  Window* w = W(top);
  display::Display* d = Disp();
  if (!w || w->parent || !w->displayId || !d) return;
  display::FrameExtents f = d->GetFrameExtents(w->displayId);
  // Each extent is held to 0..1024, so a negative value from the display becomes 0.
  auto inset = [](int v) { return std::clamp(v, 0, 1024); };
  w->frame = display::FrameExtents{inset(f.left), inset(f.top), inset(f.right), inset(f.bottom)};
}

// The desktop's stacking of our shown windows becomes ours. Windows it does not stack (hidden
// ones, tooltips) keep their places among the others.
void Restacked() {
  State& s = S();
  display::Display* d = Disp();
  if (!d) return;
  std::vector<HWND> order;
  // Collects handles in the display's stacking order, skipping ids that belong to none of our
  // windows.
  for (int id : d->Stacking())
    if (HWND h = TopFromDisplay(id)) order.push_back(h);
  if (order.size() < 2) return;
  size_t next = 0;
  // Each slot holding a stacked window receives the next one in the display's order, and the other
  // slots stay put: [A,H,B] with H hidden and stacking [B,A] becomes [B,H,A].
  for (HWND& t : s.topLevels)
    if (std::find(order.begin(), order.end(), t) != order.end()) t = order[next++];
}

POINT SurfaceOrigin(const Window* w) {
  POINT p{0, 0};
  // Like ClientOrigin, but the top-level window's own position is left out, so the result is
  // relative to its client area: a child at (10,20) inside a window at (100,50) gives (10,20).
  while (w && w->parent) {
    p.x += w->rect.left;
    p.y += w->rect.top;
    w = W(w->parent);
  }
  return p;
}

bool IsVisibleChain(const Window* w) {
  // The children of a minimised window are not shown: it shows its icon alone.
  for (const Window* x = w; x; x = x->parent ? W(x->parent) : nullptr) {
    // Every window up to the top level must have WS_VISIBLE. A minimised w still counts as
    // visible; only a minimised ancestor hides it.
    if (!(x->style & WS_VISIBLE)) return false;
    if (x != w && (x->style & WS_MINIMIZE)) return false;
    if (!x->parent) return true;
  }
  // Reached when a parent handle no longer resolves before a top-level window is found.
  return false;
}

namespace {

// Makes the same walk without the minimise rule, for IsWindowVisible.
bool StyleVisibleChain(const Window* w) {
  for (; w; w = w->parent ? W(w->parent) : nullptr) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
  }
  return false;
}

}  // namespace

void InvalidateParentArea(Window* w, const RECT& rectInParent) {
  // The rectangle is in the parent's client coordinates; a top-level window has no parent area to
  // repaint.
  if (!w->parent) return;
  if (Window* p = W(w->parent)) Invalidate(p, &rectInParent, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ZOrderTop(HWND hwnd) {
  Window* w = W(hwnd);
  if (!w) return;
  if (!w->parent)
    RaiseTopLevel(hwnd, 0);
  else
    Reorder(w, HWND_TOP);
}

void SetVisible(Window* w, bool on) {
  bool was = (w->style & WS_VISIBLE) != 0;
  // Setting the state it already has sends nothing and repaints nothing.
  if (was == on) return;
  if (on) {
    w->style |= WS_VISIBLE;
    if (!w->parent && w->displayId != 0) {
      if (display::Display* d = Disp()) d->Show(w->displayId, true);
    }
    // The flag is set first so this check sees it; a window under a hidden ancestor is not
    // painted.
    if (IsVisibleChain(w)) InvalidateAll(w, true);
  } else {
    // This is taken before the flag is cleared, because afterwards the chain always reads hidden.
    bool shown = IsVisibleChain(w);
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (!w->parent && w->displayId != 0) {
      if (display::Display* d = Disp()) d->Show(w->displayId, false);
    }
    // The parent repaints where the child was; a top-level window's area is left to the display.
    if (shown && w->parent) InvalidateParentArea(w, w->rect);
    // A hidden window takes no mouse input: a capture it (or a child) holds ends, and the
    // window hears WM_CAPTURECHANGED.
    State& s = S();
    // Walks up from the capturing window, so the capture ends when w holds it or is any ancestor
    // of the window that does.
    for (Window* c = W(s.capture); c; c = W(c->parent)) {
      if (c == w) {
        ReleaseCapture();
        break;
      }
    }
  }
}

void MovedByDesktop(HWND top, int x, int y) {
  Window* w = W(top);
  // Only top-level windows move this way, and a report of the place they already have changes
  // nothing.
  if (!w || w->parent || (w->rect.left == x && w->rect.top == y)) return;
  int width = w->Width(), height = w->Height();
  x = ClampCoord(x);
  y = ClampCoord(y);
  w->rect = RECT{x, y, x + width, y + height};
  // No MoveResize goes back to the display, since the display made this move.
  SendPosChanged(top, nullptr, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The hit in one top-level window: itself when disabled, else the deepest window answering.
bool HitTopLevel(HWND t, POINT screen, bool forInput, int* hitCode, HWND* out) {
  Window* w = W(t);
  // Minimised top-level windows are skipped, so a point over one goes to the windows below it.
  if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || !PtIn(w->rect, screen)) return false;
  // A disabled top-level window takes the input itself with HTERROR, without a WM_NCHITTEST;
  // MouseInput reacts to HTERROR by bringing forward the window's enabled popup.
  if (forInput && (w->style & WS_DISABLED)) {
    if (hitCode) *hitCode = HTERROR;
    *out = t;
    return true;
  }
  *out = Descend(t, POINT{screen.x - w->rect.left, screen.y - w->rect.top}, screen, forInput, hitCode);
  // A window transparent throughout yields false, and the caller moves on to the next top-level
  // window.
  return *out != nullptr;
}

}  // namespace

HWND HitTest(POINT screen, bool forInput, int* hitCode) {
  // A copy is scanned because window procedures run by WM_NCHITTEST may restack the list. The
  // first top-level window from the front that answers wins.
  std::vector<HWND> tops = S().topLevels;
  HWND r = nullptr;
  for (HWND t : tops)
    if (HitTopLevel(t, screen, forInput, hitCode, &r)) return r;
  return nullptr;
}

HWND HitTestOn(HWND top, POINT screen, int* hitCode) {
  HWND r = nullptr;
  // When the display named `top` and the point lies in its rect, only that window is tested, even
  // if another of ours is before it in the list, and a miss gives null. A point outside it, such
  // as on its frame, falls back to the full search.
  if (Window* w = W(top); w && PtIn(w->rect, screen)) return HitTopLevel(top, screen, true, hitCode, &r) ? r : nullptr;
  return HitTest(screen, true, hitCode);
}

}  // namespace user

using namespace user;

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  // The desktop always counts as visible; minimising does not make a window invisible here.
  if (IsDesktop(hWnd)) return TRUE;
  Window* w = W(hWnd);
  return (w && StyleVisibleChain(w)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  if (IsDesktop(hWnd)) return TRUE;
  // Only the window's own flag is read, not its ancestors' flags.
  Window* w = W(hWnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
  Window* w = W(hWnd);
  return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL enable) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is the previous state, TRUE when the window was disabled. A call that changes
  // nothing sends no messages.
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // WM_CANCELMODE is sent while the window is still enabled; its handler may destroy the window,
    // hence the new lookup.
    SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
    if (!(w = W(hWnd))) return FALSE;
    w->style |= WS_DISABLED;
    HWND focus = S().focus;
    // Focus held by the window or any descendant is dropped before WM_ENABLE, so the focus does
    // not stay inside a disabled window.
    if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
    if (W(hWnd)) SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int cmdShow) {
  State& s = S();
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is whether the window was visible before the call.
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool topLevel = !w->parent;
  if (cmdShow == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
    // A SendMessageA may let the window procedure destroy the window, so it is looked up again
    // after each send.
    if (!(w = W(hWnd))) return TRUE;
    SetVisible(w, false);
    SendPosChanged(hWnd, nullptr, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // When the active top-level window is hidden, ActivateAfterLoss picks what becomes active.
    if (topLevel && s.active == hWnd) ActivateAfterLoss(hWnd);
    return TRUE;
  }
  // Every command other than SW_HIDE shows a hidden window first, the minimise commands included.
  if (!wasVisible) {
    SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = W(hWnd))) return FALSE;
    SetVisible(w, true);
    SendPosChanged(hWnd, nullptr, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = W(hWnd))) return FALSE;
  }
  bool minimize = cmdShow == SW_MINIMIZE || cmdShow == SW_SHOWMINIMIZED || cmdShow == SW_SHOWMINNOACTIVE;
  if (minimize) {
    if (!(w->style & WS_MINIMIZE)) {
      w->style |= WS_MINIMIZE;
      if (topLevel && w->displayId != 0)
        if (display::Display* d = Disp()) d->Minimize(w->displayId);
      SendMessageA(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
      if (!(w = W(hWnd))) return wasVisible;
    }
    // SW_MINIMIZE gives up activation, SW_SHOWMINIMIZED takes it, and SW_SHOWMINNOACTIVE does
    // neither.
    if (topLevel && cmdShow == SW_MINIMIZE && s.active == hWnd) ActivateAfterLoss(hWnd);
    if (topLevel && cmdShow == SW_SHOWMINIMIZED) SetActiveInternal(hWnd, WA_ACTIVE);
    return wasVisible ? TRUE : FALSE;
  }
  bool restore = cmdShow == SW_RESTORE || cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOWMAXIMIZED;
  // These commands clear the minimised state, send WM_SIZE with the client size and repaint the
  // whole window.
  if (restore && (w->style & WS_MINIMIZE)) {
    w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
    if (topLevel && w->displayId != 0)
      if (display::Display* d = Disp()) d->Show(w->displayId, true);
    SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if (!(w = W(hWnd))) return wasVisible;
    InvalidateAll(w, true);
  }
  // Any remaining command except SW_SHOWNA and SW_SHOWNOACTIVATE raises a top-level window and
  // makes it active; child windows are not raised here.
  bool activate = cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE;
  if (topLevel && activate) {
    RaiseTopLevel(hWnd, 0);
    SetActiveInternal(hWnd, WA_ACTIVE);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT outer = OuterRect(w);
  WINDOWPOS wp{hWnd, insertAfter, x, y, cx, cy, flags};
  // Values marked unchanged are filled from the current outer rectangle, so the
  // WM_WINDOWPOSCHANGING handler sees real numbers. It may change any field, the flags included.
  if (flags & SWP_NOMOVE) {
    wp.x = outer.left;
    wp.y = outer.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = outer.right - outer.left;
    wp.cy = outer.bottom - outer.top;
  }
  SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = W(hWnd))) return FALSE;
  flags = wp.flags;
  // The frame's part of what was asked (a top-level window's position and size are its frame's).
  const display::FrameExtents f = w->parent ? display::FrameExtents() : w->frame;
  RECT old = w->rect;
  RECT now = old;
  if (!(flags & SWP_NOMOVE)) {
    // With frame {4,30,4,4}, a request of x=100, y=50, cx=400, cy=300 gives a client rect at
    // (104,80), 392 by 266.
    now.left = ClampCoord(ClampCoord(wp.x) + f.left);
    now.top = ClampCoord(ClampCoord(wp.y) + f.top);
  }
  int width = (flags & SWP_NOSIZE) ? w->Width() : ClampSize(ClampSize(wp.cx) - f.left - f.right);
  int height = (flags & SWP_NOSIZE) ? w->Height() : ClampSize(ClampSize(wp.cy) - f.top - f.bottom);
  now.right = now.left + width;
  now.bottom = now.top + height;
  bool moved = now.left != old.left || now.top != old.top;
  bool sized = width != old.right - old.left || height != old.bottom - old.top;
  // This is read before the rect, order and visibility change, to know whether the old area was on
  // screen.
  bool wasShown = IsVisibleChain(w);

  w->rect = now;
  bool reordered = false;
  if (!(flags & SWP_NOZORDER) && insertAfter != hWnd) {
    Reorder(w, wp.hwndInsertAfter);
    reordered = true;
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(w, true);
  if (flags & SWP_HIDEWINDOW) SetVisible(w, false);
  bool nowShown = IsVisibleChain(w);
  if (!w->parent && w->displayId != 0 && (moved || sized)) {
    // A zero width or height is passed to the display as 1.
    if (display::Display* d = Disp()) d->MoveResize(w->displayId, now.left, now.top, std::max(width, 1), std::max(height, 1));
  }
  if (moved || sized) RetargetDCs(RootOf(hWnd));
  if (!(flags & SWP_NOREDRAW)) {
    if (w->parent) {
      // For a child, the parent repaints the old area when it was shown, and repaints the new area
      // plus the child itself when it is shown now.
      if (wasShown && (moved || sized) && !(flags & SWP_HIDEWINDOW)) InvalidateParentArea(w, old);
      if (nowShown && (moved || sized || reordered)) {
        InvalidateParentArea(w, now);
        InvalidateAll(w, true);
      }
    } else if (nowShown && sized) {
      InvalidateAll(w, true);
    }
  } else if (!w->parent && sized) {
    // A new surface holds nothing: it is painted whatever the caller asked.
    InvalidateAll(w, true);
  }
  // Only a shown top-level window is activated, and only without SWP_NOACTIVATE.
  if (!w->parent && !(flags & SWP_NOACTIVATE) && nowShown) SetActiveInternal(hWnd, WA_ACTIVE);
  // WM_WINDOWPOSCHANGED reports SWP_NOMOVE and SWP_NOSIZE when nothing changed, for example when
  // clamping gave back the old values.
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;
  SendPosChanged(hWnd, wp.hwndInsertAfter, flags);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
  // repaint FALSE becomes SWP_NOREDRAW, and the z-order and activation are left alone.
  return SetWindowPos(hWnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
  // Without SWP_NOACTIVATE, this also activates a shown top-level window.
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (IsDesktop(hWnd)) {
    *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A child's rect is its client area in screen coordinates; a top-level window's rect is replaced
  // by its outer rect, frame included.
  POINT o = ClientOrigin(w);
  *rect = RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
  if (!w->parent) *rect = OuterRect(w);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (IsDesktop(hWnd)) return GetWindowRect(hWnd, rect);
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = RECT{0, 0, w->Width(), w->Height()};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT point) {
  if (!point) return FALSE;
  // The desktop's client coordinates are screen coordinates, so the point is left as it is.
  if (IsDesktop(hWnd)) return TRUE;
  Window* w = W(hWnd);
  if (!w) return FALSE;
  POINT o = ClientOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT point) {
  if (!point) return FALSE;
  if (IsDesktop(hWnd)) return TRUE;
  Window* w = W(hWnd);
  if (!w) return FALSE;
  POINT o = ClientOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  // A null or desktop handle stands for the screen, with origin (0,0).
  if (from && !IsDesktop(from)) {
    Window* w = W(from);
    if (!w) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    a = ClientOrigin(w);
  }
  if (to && !IsDesktop(to)) {
    Window* w = W(to);
    if (!w) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    b = ClientOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  // Shifts points from `from`'s client coordinates to `to`'s: with origins (110,70) and (100,50),
  // each point moves by +10,+20.
  if (points)
    for (UINT i = 0; i < count; ++i) {
      points[i].x += dx;
      points[i].y += dy;
    }
  // The return value packs dx in the low word and dy in the high word, each cut to 16 bits, so
  // dx=-5 becomes 0xFFFB.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// A point outside all of the program's windows belongs to the desktop window; so does the
// pointer's own position while the display says it is over no window of ours (another
// program's window may lie over ours there).
HWND WINAPI WindowFromPoint(POINT point) {
  State& s = S();
  // Only the exact point the pointer was last reported at goes to the desktop; other points are
  // still hit-tested.
  if (s.pointerOutside && point.x == s.pointer.x && point.y == s.pointer.y) return Desktop();
  // With forInput false, disabled windows are found like any other.
  HWND h = HitTest(point, false, nullptr);
  return h ? h : Desktop();
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
  Window* p = W(parent);
  if (!p) return nullptr;
  // The point is in the parent's client coordinates, and a point outside its client area gives
  // null.
  if (!PtIn(RECT{0, 0, p->Width(), p->Height()}, point)) return nullptr;
  // Only direct children are tried, in list order, with no check of visibility or enabled state; a
  // point in none of them gives the parent.
  for (HWND c : p->children)
    if (Window* cw = W(c); cw && PtIn(cw->rect, point)) return c;
  return parent;
}
