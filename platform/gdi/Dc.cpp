// Device contexts: surface, memory and screen DCs, their attributes, saved states,
// coordinates and clipping; and the region of disjoint rectangles behind the clip.
#include <algorithm>
#include <climits>
#include <new>

#include "gdi/Gdi.h"
#include "gdi/Internal.h"

namespace gdi {
namespace detail {

// ------------------------------------------------------------------------------------
// Region
// ------------------------------------------------------------------------------------
namespace {
bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Appends the parts of a that lie outside b (at most four bands).
void SubtractInto(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  if (a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top) {
    out.push_back(a);
    return;
  }
  if (a.top < b.top) out.push_back(RECT{a.left, a.top, a.right, b.top});
  LONG midTop = std::max(a.top, b.top), midBottom = std::min(a.bottom, b.bottom);
  if (a.left < b.left) out.push_back(RECT{a.left, midTop, b.left, midBottom});
  if (b.right < a.right) out.push_back(RECT{b.right, midTop, a.right, midBottom});
  if (b.bottom < a.bottom) out.push_back(RECT{a.left, b.bottom, a.right, a.bottom});
}
}  // namespace

void Region::Add(const RECT& r) {
  if (EmptyRect(r)) return;
  std::vector<RECT> pieces{r}, next;
  for (const RECT& e : rects_) {
    next.clear();
    for (const RECT& p : pieces) SubtractInto(p, e, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Intersect(const RECT& r) {
  std::vector<RECT> out;
  for (const RECT& e : rects_) {
    RECT p{std::max(e.left, r.left), std::max(e.top, r.top), std::min(e.right, r.right),
           std::min(e.bottom, r.bottom)};
    if (!EmptyRect(p)) out.push_back(p);
  }
  rects_.swap(out);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& e : rects_)
    for (const RECT& r : other.rects_) {
      RECT p{std::max(e.left, r.left), std::max(e.top, r.top), std::min(e.right, r.right),
             std::min(e.bottom, r.bottom)};
      if (!EmptyRect(p)) out.push_back(p);
    }
  rects_.swap(out);
}

void Region::Subtract(const RECT& r) {
  if (EmptyRect(r)) return;
  std::vector<RECT> out;
  for (const RECT& e : rects_) SubtractInto(e, r, out);
  rects_.swap(out);
}

void Region::Offset(int dx, int dy) {
  for (RECT& e : rects_) {
    e.left += dx;
    e.right += dx;
    e.top += dy;
    e.bottom += dy;
  }
}

bool Region::Contains(int x, int y) const {
  for (const RECT& e : rects_)
    if (x >= e.left && x < e.right && y >= e.top && y < e.bottom) return true;
  return false;
}

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_[0];
  for (const RECT& e : rects_) {
    b.left = std::min(b.left, e.left);
    b.top = std::min(b.top, e.top);
    b.right = std::max(b.right, e.right);
    b.bottom = std::max(b.bottom, e.bottom);
  }
  return b;
}

// ------------------------------------------------------------------------------------
// Targets and the effective clip
// ------------------------------------------------------------------------------------
Target TargetOf(Dc& dc) {
  Target t;
  switch (dc.dcKind) {
    case DcKind::Surface:
      if (dc.surface != nullptr && dc.surface->pixels != nullptr && dc.surface->width > 0 &&
          dc.surface->height > 0 && dc.surface->stride >= dc.surface->width) {
        t.px = dc.surface->pixels;
        t.width = dc.surface->width;
        t.height = dc.surface->height;
        t.stride = dc.surface->stride;
      }
      break;
    case DcKind::Memory:
      if (Bitmap* b = Lookup<Bitmap>(dc.st.bitmap)) {
        t.px = b->px.data();
        t.width = b->width;
        t.height = b->height;
        t.stride = b->width;
        t.mono = b->mono;
        t.alpha = b->hasAlpha;
      }
      break;
    case DcKind::Screen: break;
  }
  return t;
}

const Region& ClipOf(Dc& dc) {
  // Rebuilt when an attribute changed or the target did (a surface re-created by its
  // owner, another bitmap selected).
  Target t = TargetOf(dc);
  if (!dc.clipDirty && dc.clipPx == t.px && dc.clipW == t.width && dc.clipH == t.height) return dc.clip;
  dc.clipPx = t.px;
  dc.clipW = t.width;
  dc.clipH = t.height;
  dc.clip.Clear();
  if (t.valid()) {
    RECT bounds{0, 0, t.width, t.height};
    if (dc.dcKind == DcKind::Surface) {
      for (const RECT& r : dc.baseRects) dc.clip.Add(r);
      dc.clip.Intersect(bounds);
    } else {
      dc.clip.Add(bounds);
    }
    if (dc.st.hasUserClip) {
      Region user = dc.st.userClip;
      user.Offset(dc.origin.x, dc.origin.y);
      dc.clip.Intersect(user);
    }
  }
  dc.clipDirty = false;
  return dc.clip;
}

namespace {

void InitState(DcState& st) {
  st = DcState();
  st.pen = static_cast<HPEN>(Stock(BLACK_PEN));
  st.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
  st.font = static_cast<HFONT>(Stock(SYSTEM_FONT));
}

HDC NewDc(DcKind kind, Dc** out) {
  auto dc = std::make_unique<Dc>();
  dc->dcKind = kind;
  InitState(dc->st);
  if (kind == DcKind::Memory) dc->st.bitmap = DefaultBitmap();
  Dc* raw = dc.get();
  HDC h = static_cast<HDC>(Insert(std::move(dc)));
  if (h == nullptr) return nullptr;
  RetainState(raw->st, +1);
  if (kind == DcKind::Memory) {
    if (Bitmap* b = Lookup<Bitmap>(raw->st.bitmap)) b->owner = h;
  }
  *out = raw;
  return h;
}

// The clip rectangles given by the door; a null list means the whole surface.
void SetBase(Dc& dc, display::Surface* surface, int originX, int originY, const RECT* rects, int count) {
  dc.surface = surface;
  dc.origin = POINT{originX, originY};
  dc.baseRects.clear();
  if (rects == nullptr || count < 0) {
    dc.baseRects.push_back(RECT{0, 0, INT_MAX / 2, INT_MAX / 2});
  } else {
    for (int i = 0; i < count; ++i) dc.baseRects.push_back(rects[i]);
  }
  MarkClipDirty(dc);  // the user clip stays: it is kept relative to the origin
}

}  // namespace
}  // namespace detail

using namespace detail;

HDC CreateSurfaceDC(display::Surface* surface, int originX, int originY, const RECT* clipRects, int clipCount) {
  return NoThrow<HDC>(nullptr, [&]() -> HDC {
    Dc* dc = nullptr;
    HDC h = NewDc(DcKind::Surface, &dc);
    if (h == nullptr) return nullptr;
    try {
      SetBase(*dc, surface, originX, originY, clipRects, clipCount);
    } catch (const std::bad_alloc&) {
      DeleteDC(h);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    return h;
  });
}

BOOL RetargetSurfaceDC(HDC hdc, display::Surface* surface, int originX, int originY, const RECT* clipRects,
                       int clipCount) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || dc->dcKind != DcKind::Surface) return FALSE;
  SetBase(*dc, surface, originX, originY, clipRects, clipCount);
  return TRUE;
}

HDC CreateScreenDC() {
  return NoThrow<HDC>(nullptr, [&]() -> HDC {
    Dc* dc = nullptr;
    return NewDc(DcKind::Screen, &dc);
  });
}

bool SurfaceOf(HDC hdc, display::Surface** surface, POINT* origin) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || dc->dcKind != DcKind::Surface) return false;
  if (surface != nullptr) *surface = dc->surface;
  if (origin != nullptr) *origin = dc->origin;
  return true;
}

}  // namespace gdi

using namespace gdi::detail;

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  return NoThrow<HDC>(nullptr, [&]() -> HDC {
    if (hdc != nullptr && Lookup<Dc>(hdc) == nullptr) return nullptr;
    Dc* dc = nullptr;
    return NewDc(DcKind::Memory, &dc);
  });
}

BOOL WINAPI DeleteDC(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  RetainState(dc->st, -1);
  for (const DcState& s : dc->saved) RetainState(s, -1);
  if (Bitmap* b = Lookup<Bitmap>(dc->st.bitmap)) {
    if (b->owner == hdc) b->owner = nullptr;
  }
  for (const DcState& s : dc->saved)
    if (Bitmap* b = Lookup<Bitmap>(s.bitmap))
      if (b->owner == hdc) b->owner = nullptr;
  Erase(hdc);
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  return NoThrow<int>(0, [&]() -> int {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr) return 0;
    dc->saved.push_back(dc->st);
    RetainState(dc->st, +1);
    return static_cast<int>(dc->saved.size());
  });
}

BOOL WINAPI RestoreDC(HDC hdc, int saved) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  int level = saved < 0 ? depth + saved + 1 : saved;
  if (level < 1 || level > depth) return FALSE;
  // Pop states above the one wanted; each popped state and the current one are released.
  RetainState(dc->st, -1);
  while (static_cast<int>(dc->saved.size()) > level) {
    RetainState(dc->saved.back(), -1);
    dc->saved.pop_back();
  }
  dc->st = dc->saved.back();
  dc->saved.pop_back();
  // Objects deleted meanwhile cannot have been (they were referenced); a stale handle would
  // only come from a broken invariant.
  assert(LookupAny(dc->st.pen) && LookupAny(dc->st.brush) && LookupAny(dc->st.font));
  if (dc->dcKind == DcKind::Memory) {
    if (Bitmap* b = Lookup<Bitmap>(dc->st.bitmap)) b->owner = hdc;
  }
  MarkClipDirty(*dc);
  return TRUE;
}

int gdi::ScreenDpi() {
  display::Display* d = display::Current();
  return d ? d->Dpi() : 96;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return gdi::ScreenDpi();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES:
    case VERTRES: {
      int w = 1024, h = 768;
      if (dc->dcKind == DcKind::Surface && dc->surface != nullptr) {
        w = dc->surface->width;
        h = dc->surface->height;
      } else if (display::Display* d = display::Current()) {
        d->GetScreenSize(w, h);
      }
      return index == HORZRES ? w : h;
    }
    default: return 0;
  }
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->st.textColor;
  dc->st.textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  return dc == nullptr ? CLR_INVALID : dc->st.textColor;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->st.bkColor;
  dc->st.bkColor = color & 0x00FFFFFF;
  return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  return dc == nullptr ? CLR_INVALID : dc->st.bkColor;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->st.bkMode;
  dc->st.bkMode = mode;
  return old;
}

int WINAPI GetBkMode(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  return dc == nullptr ? 0 : dc->st.bkMode;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = dc->st.stretchMode;
  dc->st.stretchMode = mode;
  return old;
}

int WINAPI GetStretchBltMode(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  return dc == nullptr ? 0 : dc->st.stretchMode;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rop2 < 1 || rop2 > 16) return 0;
  int old = dc->st.rop2;
  dc->st.rop2 = rop2;
  return old;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  if (old != nullptr) *old = dc->st.viewportOrg;
  dc->st.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || origin == nullptr) return FALSE;
  *origin = dc->st.viewportOrg;
  return TRUE;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  if (old != nullptr) *old = dc->st.windowOrg;
  dc->st.windowOrg = POINT{x, y};
  return TRUE;
}

namespace {

// The region type of the effective clip, as the clip functions report it.
int ClipComplexity(Dc& dc) {
  const Region& r = ClipOf(dc);
  if (r.Empty()) return NULLREGION;
  return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A logical rectangle in the coordinates of the user clip: device pixels relative to the
// DC's origin on its surface, so that the clip moves with the origin.
RECT ClipSpaceRect(Dc& dc, int left, int top, int right, int bottom) {
  POINT o = DeviceOffset(dc);
  o.x = Sat(int64_t{o.x} - dc.origin.x);
  o.y = Sat(int64_t{o.y} - dc.origin.y);
  return ToDeviceRect(Normalized(RECT{left, top, right, bottom}), o);
}

// Starts a user clip as the current clip when there is none, so later changes narrow it.
void EnsureUserClip(Dc& dc) {
  if (dc.st.hasUserClip) return;
  dc.st.hasUserClip = true;
  dc.st.userClip.Clear();
  dc.st.userClip.Add(RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2});
}

}  // namespace

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return ERROR;
  EnsureUserClip(*dc);
  dc->st.userClip.Intersect(ClipSpaceRect(*dc, left, top, right, bottom));
  MarkClipDirty(*dc);
  return ClipComplexity(*dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return ERROR;
  EnsureUserClip(*dc);
  dc->st.userClip.Subtract(ClipSpaceRect(*dc, left, top, right, bottom));
  MarkClipDirty(*dc);
  return ClipComplexity(*dc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return ERROR;
  if (dc->dcKind == DcKind::Screen) {
    int w = GetDeviceCaps(hdc, HORZRES), h = GetDeviceCaps(hdc, VERTRES);
    POINT o = DeviceOffset(*dc);
    *rect = RECT{-o.x, -o.y, w - o.x, h - o.y};
    return SIMPLEREGION;
  }
  int kind = ClipComplexity(*dc);
  RECT b = dc->clip.Bounds();
  POINT o = DeviceOffset(*dc);
  *rect = kind == NULLREGION ? RECT{0, 0, 0, 0} : RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  return kind;
}
