// Painting: update regions, the visible area of a window on its top-level surface, paint and
// client device contexts, and the damage that the loop presents.
#include <algorithm>
#include <new>

#include "gdi/Gdi.h"
#include "user/Internal.h"

namespace user {

namespace {

RECT ClientRectOf(const Window* w) { return RECT{0, 0, w->Width(), w->Height()}; }

RECT Offset(RECT r, POINT o) { return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y}; }

// The update region on the surface, within what the window shows there.
RectList PaintRegion(Window* w) {
  RectList region(0);
  POINT o = SurfaceOrigin(w);
  for (const RECT& r : w->update.Rects()) region.Add(Offset(r, o));
  region.IntersectList(VisibleArea(w));
  return region;
}

HDC MakeDC(Window* w, const RectList& clip) {
  display::Surface* surface = SurfaceOf(w);
  if (!surface) return gdi::CreateScreenDC();
  POINT o = SurfaceOrigin(w);
  static const RECT kNothing{0, 0, 0, 0};
  const RECT* rects = clip.Empty() ? &kNothing : clip.Rects().data();
  int count = clip.Empty() ? 1 : static_cast<int>(clip.Size());
  return gdi::CreateSurfaceDC(surface, o.x, o.y, rects, count);
}

// Records a DC handed out; a DC that cannot be recorded (memory ran out) is deleted and the
// caller gets the documented failure, null.
HDC Track(HDC hdc, HWND hwnd, bool paint, const RectList& clip) {
  if (!hdc) return nullptr;
  try {
    DcInfo& info = S().dcs[hdc];
    info.hwnd = hwnd;
    info.paint = paint;
    info.clip = clip.Rects();
  } catch (const std::bad_alloc&) {
    S().dcs.erase(hdc);
    DeleteDC(hdc);
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return hdc;
}

void EraseNow(Window* w) {
  if (!w->erasePending || !IsVisibleChain(w)) return;
  HWND h = w->handle;
  RectList region = PaintRegion(w);
  w->erasePending = false;
  HDC hdc = MakeDC(w, region);
  if (!hdc) return;
  Track(hdc, h, true, region);
  LRESULT r = SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  if ((w = W(h))) {
    w->eraseNotDone = r == 0;
    AddDamage(w, region);
  }
  S().dcs.erase(hdc);
  DeleteDC(hdc);
}

void EraseTree(HWND h, bool children) {
  Window* w = W(h);
  if (!w) return;
  EraseNow(w);
  if (!children || !(w = W(h))) return;
  std::vector<HWND> list = w->children;
  for (HWND c : list) EraseTree(c, true);
}

void CollectPaint(HWND h, bool children, std::vector<HWND>& out) {
  Window* w = W(h);
  if (!w) return;
  out.push_back(h);
  if (children)
    for (HWND c : w->children) CollectPaint(c, true, out);
}

HWND FindIn(HWND h, HWND filter) {
  Window* w = W(h);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (NeedsPaint(w) && MatchesWindowFilter(h, filter)) return h;
  for (HWND c : w->children)
    if (HWND r = FindIn(c, filter)) return r;
  return nullptr;
}

}  // namespace

display::Surface* SurfaceOf(Window* w) {
  Window* root = W(RootOf(w->handle));
  if (!root || root->displayId == 0) return nullptr;
  display::Display* d = Disp();
  return d ? d->GetSurface(root->displayId) : nullptr;
}

RectList VisibleArea(Window* w) {
  RectList area(0);
  if (!IsVisibleChain(w)) return area;
  Window* root = W(RootOf(w->handle));
  POINT o = SurfaceOrigin(w);
  area.Add(Offset(ClientRectOf(w), o));
  Window* cur = w;
  while (cur->parent) {
    Window* p = W(cur->parent);
    POINT po = SurfaceOrigin(p);
    area.Intersect(Offset(ClientRectOf(p), po));
    if (cur->style & WS_CLIPSIBLINGS) {
      for (HWND sib : p->children) {
        if (sib == cur->handle) break;
        Window* sw = W(sib);
        if (sw && (sw->style & WS_VISIBLE)) area.Subtract(Offset(sw->rect, po));
      }
    }
    cur = p;
  }
  area.Intersect(ClientRectOf(root));
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND c : w->children) {
      Window* cw = W(c);
      if (cw && (cw->style & WS_VISIBLE)) area.Subtract(Offset(cw->rect, o));
    }
  }
  return area;
}

void Invalidate(Window* w, const RECT* rect, UINT flags) {
  if (!IsVisibleChain(w)) return;
  RECT client = ClientRectOf(w);
  RECT r = client;
  bool any = true;
  if (rect) any = RectList::Intersection(*rect, client, &r);
  if (flags & RDW_INVALIDATE) {
    if (any) {
      w->update.Add(r);
      if (flags & RDW_ERASE) w->erasePending = true;
      WakeIfWaiting();
    }
  }
  if (flags & RDW_INTERNALPAINT) {
    w->internalPaint = true;
    WakeIfWaiting();
  }
  if (flags & RDW_VALIDATE) {
    if (!rect)
      w->update.Clear();
    else if (any)
      w->update.Subtract(r);
    if (w->update.Empty()) {
      w->erasePending = false;
      w->eraseNotDone = false;
    }
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  if (flags & RDW_NOERASE) w->erasePending = false;
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children || !any) return;
  for (HWND c : w->children) {
    Window* cw = W(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    RECT inChild{r.left - cw->rect.left, r.top - cw->rect.top, r.right - cw->rect.left, r.bottom - cw->rect.top};
    RECT cut;
    if (RectList::Intersection(inChild, ClientRectOf(cw), &cut)) Invalidate(cw, &cut, flags);
  }
}

void InvalidateAll(Window* w, bool erase) {
  Invalidate(w, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}

bool NeedsPaint(const Window* w) { return IsVisibleChain(w) && (!w->update.Empty() || w->internalPaint); }

HWND FindPaintWindow(HWND filter) {
  for (HWND t : S().topLevels)
    if (HWND h = FindIn(t, filter)) return h;
  return nullptr;
}

void PaintNow(HWND hwnd, bool children) {
  std::vector<HWND> list;
  CollectPaint(hwnd, children, list);
  // Each window once, parents first; a window that does not validate is left for the loop.
  for (HWND h : list) {
    Window* w = W(h);
    if (w && NeedsPaint(w)) SendMessageA(h, WM_PAINT, 0, 0);
  }
  PresentAll();
}

void AddDamage(Window* w, const RectList& surfaceRects) { AddDamageRects(w, surfaceRects.Rects()); }

void AddDamageRects(Window* w, const std::vector<RECT>& surfaceRects) {
  Window* root = W(RootOf(w->handle));
  if (!root) return;
  try {
    for (const RECT& r : surfaceRects) {
      RECT cut;
      if (RectList::Intersection(r, ClientRectOf(root), &cut)) root->damage.Add(cut);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out: the whole window is presented instead (the list keeps its block).
    root->damage.Clear();
    try {
      root->damage.Add(ClientRectOf(root));
    } catch (const std::bad_alloc&) {
    }
  }
}

void PresentAll() {
  State& s = S();
  display::Display* d = Disp();
  if (!d) return;
  // What client DCs still held have drawn is shown too.
  for (auto& [hdc, info] : s.dcs) {
    if (info.paint) continue;
    if (Window* w = W(info.hwnd)) {
      RectList clip(0);
      for (const RECT& r : info.clip) clip.Add(r);
      AddDamage(w, clip);
    }
  }
  for (HWND t : s.topLevels) {
    Window* w = W(t);
    if (!w || w->damage.Empty() || w->displayId == 0) continue;
    // The surface may have changed size since the drawing: present only what it has.
    display::Surface* surface = d->GetSurface(w->displayId);
    RECT bounds{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
    std::vector<int> rects;
    for (const RECT& r : w->damage.Rects()) {
      RECT cut;
      if (!RectList::Intersection(r, bounds, &cut)) continue;
      rects.push_back(cut.left);
      rects.push_back(cut.top);
      rects.push_back(cut.right - cut.left);
      rects.push_back(cut.bottom - cut.top);
    }
    w->damage.Clear();
    if (!rects.empty()) d->Present(w->displayId, rects.data(), static_cast<int>(rects.size() / 4));
  }
}

void ReleaseDCsOf(HWND hwnd) {
  auto& dcs = S().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second.hwnd == hwnd) {
      DeleteDC(it->first);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

void RetargetDCs(HWND root) {
  for (auto& [hdc, info] : S().dcs) {
    Window* w = W(info.hwnd);
    if (!w || RootOf(info.hwnd) != root) continue;
    display::Surface* surface = SurfaceOf(w);
    if (!surface) continue;
    RectList clip = VisibleArea(w);
    if (info.paint) {
      // A paint keeps to what it was asked to paint, wherever that is now.
      RectList asked(0);
      for (const RECT& r : info.clip) asked.Add(r);
      clip.IntersectList(asked);
    }
    info.clip = clip.Rects();
    POINT o = SurfaceOrigin(w);
    static const RECT kNothing{0, 0, 0, 0};
    const RECT* rects = clip.Empty() ? &kNothing : clip.Rects().data();
    gdi::RetargetSurfaceDC(hdc, surface, o.x, o.y, rects, clip.Empty() ? 1 : static_cast<int>(clip.Size()));
  }
}

}  // namespace user

using namespace user;

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* update, HRGN, UINT flags) {
  if (!hWnd || IsDesktop(hWnd)) {
    std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags);
    return TRUE;
  }
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Invalidate(w, update, flags);
  bool children = !(flags & RDW_NOCHILDREN);
  if (flags & RDW_UPDATENOW) {
    PaintNow(hWnd, children);
  } else if (flags & RDW_ERASENOW) {
    EraseTree(hWnd, children);
  }
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
  if (!hWnd) return RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return RedrawWindow(hWnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* rect) {
  if (!hWnd) return FALSE;
  return RedrawWindow(hWnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  if (!W(hWnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  PaintNow(hWnd, true);
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  RECT b = w->update.Bounds();
  bool any = !w->update.Empty();
  if (rect) *rect = any ? b : RECT{0, 0, 0, 0};
  if (any && erase) EraseNow(w);
  return any ? TRUE : FALSE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT ps) {
  Window* w = W(hWnd);
  if (!w || !ps) {
    SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RectList region = PaintRegion(w);
  bool erase = w->erasePending;
  bool notDone = w->eraseNotDone;
  w->update.Clear();
  w->erasePending = false;
  w->eraseNotDone = false;
  w->internalPaint = false;
  HDC hdc = Track(MakeDC(w, region), hWnd, true, region);
  std::memset(ps, 0, sizeof(*ps));
  ps->hdc = hdc;
  if (!region.Empty()) {
    POINT o = SurfaceOrigin(w);
    RECT b = region.Bounds();
    ps->rcPaint = RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  }
  if (!hdc) return nullptr;
  if (erase) {
    LRESULT r = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ps->fErase = r == 0 ? TRUE : FALSE;
  } else {
    ps->fErase = notDone ? TRUE : FALSE;
  }
  return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  auto& dcs = S().dcs;
  auto it = dcs.find(ps->hdc);
  if (it == dcs.end() || !it->second.paint) return FALSE;
  if (Window* w = W(it->second.hwnd)) AddDamageRects(w, it->second.clip);
  HDC hdc = it->first;
  dcs.erase(it);
  DeleteDC(hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  if (!hWnd || IsDesktop(hWnd)) return Track(gdi::CreateScreenDC(), nullptr, false, RectList(0));
  Window* w = W(hWnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RectList clip = VisibleArea(w);
  return Track(MakeDC(w, clip), hWnd, false, clip);
}

HDC WINAPI GetWindowDC(HWND hWnd) { return GetDC(hWnd); }  // no non-client area of ours

int WINAPI ReleaseDC(HWND, HDC hdc) {
  auto& dcs = S().dcs;
  auto it = dcs.find(hdc);
  if (it == dcs.end() || it->second.paint) return 0;
  if (Window* w = W(it->second.hwnd)) AddDamageRects(w, it->second.clip);
  dcs.erase(it);
  DeleteDC(hdc);
  return 1;
}

HWND WINAPI WindowFromDC(HDC hdc) {
  auto& dcs = S().dcs;
  auto it = dcs.find(hdc);
  return it == dcs.end() ? nullptr : it->second.hwnd;
}
