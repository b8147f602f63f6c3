// The fill, frame, line and pixel primitives on 32-bit (and monochrome) targets.
#include <algorithm>
#include <cstdlib>

#include "gdi/Gdi.h"
#include "gdi/Internal.h"

namespace gdi {
namespace detail {

// Each listed code returns its formula directly. Any other code goes through the truth-table loop
// below, which yields the same bits for a listed code. Only the low 8 bits of the code are read.
uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xB8: return ((p ^ d) & s) ^ p;
    case 0xE2: return ((p ^ d) & s) ^ d;
    default: break;
  }
  // The general case: bit k of the code is the result for the inputs whose truth values
  // are bit k of P = 0xF0, S = 0xCC, D = 0xAA.
  uint32_t result = 0;
  // For example, 0x88 has bits 3 and 7 set. Bit 7 gives p & s & d, and bit 3 gives ~p & s & d.
  // Their union is s & d, which matches the listed case.
  for (int k = 0; k < 8; ++k) {
    if (((rop >> k) & 1) == 0) continue;
    // Each set bit k adds one minterm. Every input is taken plain or inverted, following bit k of
    // 0xF0, 0xCC or 0xAA, so the code's truth table is applied to all 32 bit lanes at once.
    uint32_t term = (((0xF0 >> k) & 1) ? p : ~p) & (((0xCC >> k) & 1) ? s : ~s) & (((0xAA >> k) & 1) ? d : ~d);
    result |= term;
  }
  return result;
}

void FillRop(const Target& t, const RECT& r, uint32_t pat, DWORD rop) {
  // The 8-bit truth-table code sits in bits 16 to 23 of the DWORD raster operation; the other bits
  // are dropped here.
  const uint8_t code = static_cast<uint8_t>(rop >> 16);
  const int w = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = t.row(y) + r.left;
    switch (code) {
      case 0xF0: std::fill(row, row + w, pat); break;
      case 0x00: std::fill(row, row + w, 0u); break;
      // This writes white with the top byte clear, unlike Rop3's 0xFFFFFFFF for the same code.
      case 0xFF: std::fill(row, row + w, 0x00FFFFFFu); break;
      case 0x55:
        for (int x = 0; x < w; ++x) row[x] = ~row[x] & 0x00FFFFFF;
        break;
      case 0x5A:
        for (int x = 0; x < w; ++x) row[x] = (row[x] ^ pat) & 0x00FFFFFF;
        break;
      default:
        // A fill has no source, so s is 0. Every pixel written here, except by the 0xF0 case, has
        // its top byte cleared.
        for (int x = 0; x < w; ++x) row[x] = Rop3(code, pat, 0, row[x]) & 0x00FFFFFF;
        break;
    }
  }
}

bool BrushPixel(const Target& t, HBRUSH brush, uint32_t* px) {
  // A system colour index + 1 stands for the system colour's brush (class backgrounds).
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  // Handle values 1 to 31 are a COLOR_* index plus one. For example, handle 6 becomes
  // GetSysColorBrush(5).
  if (v >= 1 && v <= 31) brush = GetSysColorBrush(static_cast<int>(v - 1));
  Brush* b = Lookup<Brush>(brush);
  if (b == nullptr || b->log.lbStyle == BS_NULL) return false;
  // A system-colour brush reads the current colour on every fill, so SetSysColors changes show
  // through without rebuilding the brush.
  COLORREF c = b->sysColor >= 0 ? GetSysColor(b->sysColor) : b->log.lbColor;
  *px = TargetPixel(t, c);
  return true;
}

namespace {
RECT ToDevice(Dc& dc, const RECT& r) {
  return ToDeviceRect(r, DeviceOffset(dc));
}
}  // namespace

void FillLogical(Dc& dc, const RECT& logical, HBRUSH brush, DWORD rop) {
  // An empty or inverted logical rectangle draws nothing.
  if (logical.left >= logical.right || logical.top >= logical.bottom) return;
  Target t = TargetOf(dc);
  if (!t.valid()) return;
  uint32_t pat = 0;
  // The brush is only resolved when the operation reads the pattern. A missing or BS_NULL brush
  // then cancels the whole fill, while a nullptr brush is fine for operations that ignore the
  // pattern.
  if (RopUsesPattern(rop) && !BrushPixel(t, brush, &pat)) return;
  // The logical rectangle is moved by DeviceOffset into device pixels. FillRop then runs once for
  // each rectangle ForEachClipped hands back.
  ForEachClipped(dc, t, ToDevice(dc, logical), [&](const RECT& r) { FillRop(t, r, pat, rop); });
}

void FillColorLogical(Dc& dc, const RECT& logical, COLORREF color) {
  if (logical.left >= logical.right || logical.top >= logical.bottom) return;
  Target t = TargetOf(dc);
  if (!t.valid()) return;
  // The colour is converted to a target pixel once and used as a PATCOPY pattern, so no brush
  // object is involved.
  uint32_t pat = TargetPixel(t, color);
  ForEachClipped(dc, t, ToDevice(dc, logical), [&](const RECT& r) { FillRop(t, r, pat, PATCOPY); });
}

namespace {

uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
  switch (rop2) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return p ^ d;
    case R2_NOTXORPEN: return ~(p ^ d);
    default: break;
  }
  // Codes are taken as 1 to 16. Bits of v pick the minterms over p and d, so a code whose v is 12
  // sets bits 4 and 8 and yields p & ~d | p & d, which is p.
  unsigned v = static_cast<unsigned>(rop2 - 1) & 15;
  uint32_t result = 0;
  if (v & 1) result |= ~p & ~d;
  if (v & 2) result |= ~p & d;
  if (v & 4) result |= p & ~d;
  if (v & 8) result |= p & d;
  return result;
}

// One pen pixel at a device point, through the clip.
void PlotPen(Dc& dc, const Target& t, int x, int y, uint32_t color, int width) {
  // Widths of 0 and 1 both plot a single pixel, after the bounds and clip test.
  if (width <= 1) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height || !ClipOf(dc).Contains(x, y)) return;
    uint32_t* p = t.row(y) + x;
    *p = Rop2(dc.st.rop2, color, *p) & 0x00FFFFFF;
    return;
  }
  // A wider pen plots a width-by-width square around the point. For example, width 4 gives half 2
  // and covers x-2 to x+1.
  int half = width / 2;
  RECT r{x - half, y - half, x - half + width, y - half + width};
  ForEachClipped(dc, t, r, [&](const RECT& c) {
    for (int yy = c.top; yy < c.bottom; ++yy)
      for (int xx = c.left; xx < c.right; ++xx) {
        uint32_t* p = t.row(yy) + xx;
        *p = Rop2(dc.st.rop2, color, *p) & 0x00FFFFFF;
      }
  });
}

// Whether step n of a styled pen draws.
bool PenStyleOn(UINT style, int n) {
  switch (style) {
    // n counts steps from the line's start, so the dash pattern restarts on every line. A dash is
    // 18 pixels on and 6 off, and a dot is 3 on and 3 off.
    case PS_DASH: return (n % 24) < 18;
    case PS_DOT: return (n % 6) < 3;
    default: return true;
  }
}

// A line from (x0, y0) to (x1, y1) in device pixels, the end point excluded.
void DrawLineDevice(Dc& dc, int x0, int y0, int x1, int y1) {
  Pen* pen = Lookup<Pen>(dc.st.pen);
  if (pen == nullptr || pen->log.lopnStyle == PS_NULL) return;
  Target t = TargetOf(dc);
  if (!t.valid()) return;
  uint32_t color = TargetPixel(t, pen->log.lopnColor);
  int width = pen->log.lopnWidth.x;
  UINT style = pen->log.lopnStyle;
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Only a thin, solid, R2_COPYPEN horizontal line qualifies for a single rectangle fill; every
  // other line is walked pixel by pixel.
  if (dy == 0 && width <= 1 && dc.st.rop2 == R2_COPYPEN && style == PS_SOLID) {
    // A horizontal run: one clipped fill.
    if (dx == 0) return;
    // The end point stays excluded in both directions. From x0 = 10 to x1 = 4 the rectangle is 5
    // to 11, covering pixels 5 to 10.
    RECT r = sx > 0 ? RECT{x0, y0, x1, y0 + 1} : RECT{x1 + 1, y0, x0 + 1, y0 + 1};
    ForEachClipped(dc, t, r, [&](const RECT& c) { FillRop(t, c, color, PATCOPY); });
    return;
  }
  // Bresenham's walk takes max(dx, dy) steps, so the end point is never plotted. From (0,0) to
  // (3,1), err starts at 2 and the pixels are (0,0), (1,0) and (2,1).
  int err = dx - dy;
  int x = x0, y = y0;
  // Sanity bound: a line longer than any target is clipped to its useful part by the plot.
  long steps = std::max(dx, dy);
  for (long n = 0; n < steps; ++n) {
    if (PenStyleOn(style, static_cast<int>(n))) PlotPen(dc, t, x, y, color, width);
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Clamps a line's coordinates far outside any target so that walking it stays bounded.
bool LineWorthDrawing(const Target& t, int x0, int y0, int x1, int y1) {
  // Keeping every coordinate below 2^20 in magnitude bounds the step count. A line lying entirely
  // more than 16 pixels past one edge is dropped, while nearer lines are kept because a wide pen's
  // square can still reach the target.
  const long limit = 1 << 20;
  return std::labs(x0) < limit && std::labs(y0) < limit && std::labs(x1) < limit && std::labs(y1) < limit &&
         !(std::max(x0, x1) < -16 || std::max(y0, y1) < -16 || std::min(x0, x1) > t.width + 16 ||
           std::min(y0, y1) > t.height + 16);
}

}  // namespace
}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return 0;
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  // FillLogical gives no result, so a bad brush handle is caught here to return 0. Values 1 to 31
  // pass as system-colour brushes.
  if (!(v >= 1 && v <= 31) && Lookup<Brush>(brush) == nullptr) return 0;
  FillLogical(*dc, *rect, brush, PATCOPY);
  return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return 0;
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (!(v >= 1 && v <= 31) && Lookup<Brush>(brush) == nullptr) return 0;
  const RECT& r = *rect;
  // An empty rectangle still counts as success.
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  FillLogical(*dc, RECT{r.left, r.top, r.right, r.top + 1}, brush, PATCOPY);
  // The size tests use 64 bits so that right - left cannot overflow int.
  if (int64_t{r.bottom} - r.top > 1) FillLogical(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush, PATCOPY);
  // The side columns skip the top and bottom rows, so no pixel is filled twice. For a
  // one-pixel-high frame this rectangle is inverted and draws nothing.
  FillLogical(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, brush, PATCOPY);
  if (int64_t{r.right} - r.left > 1) FillLogical(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, brush, PATCOPY);
  return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return FALSE;
  // No brush is given. This only draws if RopUsesPattern is false for DSTINVERT; otherwise
  // FillLogical stops at the missing brush.
  FillLogical(*dc, *rect, nullptr, DSTINVERT);
  return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Dc* dc = Lookup<Dc>(hdc);
  // PatBlt has no source bitmap, so any operation reading one is refused.
  if (dc == nullptr || RopUsesSource(rop)) return FALSE;
  RECT r = Normalized(ExtentRect(x, y, w, h));
  FillLogical(*dc, r, dc->st.brush, rop);
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  RECT r = Normalized(RECT{left, top, right, bottom});
  Pen* pen = Lookup<Pen>(dc->st.pen);
  bool nullPen = pen == nullptr || pen->log.lopnStyle == PS_NULL;
  if (nullPen) {
    // Without an outline the filled area is one pixel smaller on the right and bottom.
    FillLogical(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, dc->st.brush, PATCOPY);
    return TRUE;
  }
  // The interior is filled first, one pixel in from each side, and the outline is drawn over its
  // border afterwards.
  FillLogical(*dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, dc->st.brush, PATCOPY);
  POINT o = DeviceOffset(*dc);
  RECT dev = ToDeviceRect(r, o);
  // rr and b are the last pixel column and row inside the rectangle.
  int l = dev.left, t = dev.top, rr = dev.right - 1, b = dev.bottom - 1;
  Target tg = TargetOf(*dc);
  // A rectangle outside the LineWorthDrawing bounds keeps its fill but gets no outline.
  if (!tg.valid() || int64_t{r.right} - r.left < 1 || int64_t{r.bottom} - r.top < 1 || !LineWorthDrawing(tg, l, t, rr, b)) return TRUE;
  // Each line excludes its end point, so the four lines close the loop and every corner is plotted
  // exactly once. This matters for R2_XORPEN.
  DrawLineDevice(*dc, l, t, rr, t);
  DrawLineDevice(*dc, rr, t, rr, b);
  DrawLineDevice(*dc, rr, b, l, b);
  DrawLineDevice(*dc, l, b, l, t);
  return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  // The old point is reported before it is replaced.
  if (old != nullptr) *old = dc->st.current;
  dc->st.current = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  POINT o = DeviceOffset(*dc);
  // The offset is added in 64 bits before Sat, so a large logical point cannot overflow int.
  int x0 = Sat(int64_t{dc->st.current.x} + o.x), y0 = Sat(int64_t{dc->st.current.y} + o.y);
  int x1 = Sat(int64_t{x} + o.x), y1 = Sat(int64_t{y} + o.y);
  // The current point moves even when the line is rejected or the target is invalid.
  dc->st.current = POINT{x, y};
  Target t = TargetOf(*dc);
  if (t.valid() && LineWorthDrawing(t, x0, y0, x1, y1)) DrawLineDevice(*dc, x0, y0, x1, y1);
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Target t = TargetOf(*dc);
  POINT o = DeviceOffset(*dc);
  int dx = Sat(int64_t{x} + o.x), dy = Sat(int64_t{y} + o.y);
  if (!t.valid() || dx < 0 || dy < 0 || dx >= t.width || dy >= t.height || !ClipOf(*dc).Contains(dx, dy))
    return CLR_INVALID;
  // SetPixel ignores the DC's rop2. It returns the colour actually stored, which can differ from
  // the requested one after TargetPixel.
  uint32_t p = TargetPixel(t, color);
  t.row(dy)[dx] = p;
  return ColorOf(p);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Target t = TargetOf(*dc);
  POINT o = DeviceOffset(*dc);
  int dx = Sat(int64_t{x} + o.x), dy = Sat(int64_t{y} + o.y);
  if (!t.valid() || dx < 0 || dy < 0 || dx >= t.width || dy >= t.height || !ClipOf(*dc).Contains(dx, dy))
    return CLR_INVALID;
  // The top byte is dropped before the colour is converted back.
  return ColorOf(t.row(dy)[dx] & 0x00FFFFFF);
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return FALSE;
  if (rect->left >= rect->right || rect->top >= rect->bottom) return TRUE;
  long w0 = static_cast<long>(rect->right) - rect->left, h0 = static_cast<long>(rect->bottom) - rect->top;
  // The side limit keeps the per-pixel walk bounded.
  if (w0 > 65536 || h0 > 65536) return FALSE;
  Target t = TargetOf(*dc);
  if (!t.valid()) return TRUE;
  POINT o = DeviceOffset(*dc);
  // The outline is a pixel wide at 96 dpi and grows by whole pixels with the density (two at
  // 192), so that it stays as visible as the text it frames: rings inside one another.
  const int thickness = std::max(1, gdi::ScreenDpi() / 96);
  for (int ring = 0; ring < thickness; ++ring) {
    const RECT r{rect->left + ring, rect->top + ring, rect->right - ring, rect->bottom - ring};
    if (r.left >= r.right || r.top >= r.bottom) break;
    // Every other pixel of the outline is inverted, starting with the top-left corner; each
    // pixel is visited once so that corners are not inverted twice.
    auto invert = [&](int lx, int ly) {
      // Parity is measured from each ring's own top-left corner. On a 4-wide top row, pixels 0 and
      // 2 are inverted. XOR with white means drawing the same focus rectangle twice restores the
      // low 24 bits.
      if (((lx - r.left) + (ly - r.top)) % 2 != 0) return;
      int dx = Sat(int64_t{lx} + o.x), dy = Sat(int64_t{ly} + o.y);
      if (dx < 0 || dy < 0 || dx >= t.width || dy >= t.height || !ClipOf(*dc).Contains(dx, dy)) return;
      // Logical points are offset to device pixels and tested against the target and the clip one
      // by one.
      uint32_t* p = t.row(dy) + dx;
      *p = (*p ^ 0x00FFFFFF) & 0x00FFFFFF;
    };
    long w = static_cast<long>(r.right) - r.left, h = static_cast<long>(r.bottom) - r.top;
    for (int x = r.left; x < r.right; ++x) {
      invert(x, r.top);
      // A one-pixel-high ring has its top and bottom on the same row, so the second visit is
      // skipped.
      if (h > 1) invert(x, r.bottom - 1);
    }
    // The side columns start below the top row and stop above the bottom row, so the corners
    // visited above are not inverted again.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      invert(r.left, y);
      if (w > 1) invert(r.right - 1, y);
    }
  }
  return TRUE;
}

namespace {
// One edge pair of DrawEdge: top-left in one colour, bottom-right in another.
void EdgePair(Dc& dc, const RECT& r, UINT flags, int topLeftColor, int bottomRightColor) {
  // The bottom and right edges are filled after the top and left, so the top-right and bottom-left
  // corner pixels take the bottom-right colour.
  COLORREF tl = GetSysColor(topLeftColor), br = GetSysColor(bottomRightColor);
  if (flags & BF_TOP) FillColorLogical(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
  if (flags & BF_LEFT) FillColorLogical(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
  if (flags & BF_BOTTOM) FillColorLogical(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
  if (flags & BF_RIGHT) FillColorLogical(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}
// Only the sides named in flags move in, by one pixel each, matching where EdgePair drew.
RECT Shrunk(const RECT& r, UINT flags) {
  RECT n = r;
  if (flags & BF_LEFT) n.left += 1;
  if (flags & BF_TOP) n.top += 1;
  if (flags & BF_RIGHT) n.right -= 1;
  if (flags & BF_BOTTOM) n.bottom -= 1;
  return n;
}
}  // namespace

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || rect == nullptr) return FALSE;
  RECT r = *rect;
  // If both raised and sunken bits are set, raised wins. The inner edge pair is drawn on the
  // rectangle shrunk by the outer one.
  if (edge & BDR_RAISEDOUTER) EdgePair(*dc, r, flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
  else if (edge & BDR_SUNKENOUTER) EdgePair(*dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) r = Shrunk(r, flags);
  if (edge & BDR_RAISEDINNER) EdgePair(*dc, r, flags, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
  else if (edge & BDR_SUNKENINNER) EdgePair(*dc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) r = Shrunk(r, flags);
  // The middle is filled inside whatever edges were drawn.
  if (flags & BF_MIDDLE) FillColorLogical(*dc, r, GetSysColor(COLOR_BTNFACE));
  // With BF_ADJUST the caller's rectangle becomes the interior left after the edges.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
