// System colours (the classic "Windows Standard" scheme) with their shared brushes, the
// rectangle arithmetic and MulDiv.
#include <algorithm>
#include <climits>

#include "gdi/Internal.h"

namespace gdi {
namespace detail {
namespace {

// BrushPixel in Raster.cpp treats handle values 1 to 31 as indices into this table plus one,
// matching this count.
constexpr int kSysColorCount = 31;

// COLORREF values (0x00BBGGRR) by COLOR_* index.
constexpr COLORREF kStandardScheme[kSysColorCount] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // 25 (unused)
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

// colors starts as a copy of kStandardScheme and holds the live colours. brushes starts all null
// and fills in lazily, one per index.
struct SysColors {
  COLORREF colors[kSysColorCount];
  HBRUSH brushes[kSysColorCount] = {};
};

// The table is built on first use; initialising a function-local static is thread-safe in C++11.
// It is never freed, so the brush handles stored in it stay in the table for the whole run.
SysColors& Table() {
  static SysColors* table = [] {
    auto* t = new SysColors();
    std::copy(std::begin(kStandardScheme), std::end(kStandardScheme), t->colors);
    return t;
  }();
  return *table;
}

}  // namespace
}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

DWORD WINAPI GetSysColor(int index) {
  // An out-of-range index returns 0, the same value as black.
  if (index < 0 || index >= kSysColorCount) return 0;
  return Table().colors[index];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  SysColors& t = Table();
  // Each index gets one shared solid brush, created on first request. Later calls return the same
  // handle.
  if (t.brushes[index] == nullptr) {
    auto b = std::make_unique<Brush>();
    b->stock = true;
    b->log.lbStyle = BS_SOLID;
    b->log.lbColor = t.colors[index];
    // Recording the index makes fills read the current system colour rather than lbColor.
    b->sysColor = index;
    t.brushes[index] = static_cast<HBRUSH>(Insert(std::move(b)));
  }
  return t.brushes[index];
}

BOOL WINAPI SetSysColors(int count, const INT* elements, const COLORREF* colors) {
  // A count of 0 succeeds even with null arrays.
  if (count < 0 || (count > 0 && (elements == nullptr || colors == nullptr))) return FALSE;
  SysColors& t = Table();
  for (int i = 0; i < count; ++i) {
    // Out-of-range indices are skipped silently and the call still returns TRUE.
    if (elements[i] < 0 || elements[i] >= kSysColorCount) continue;
    // The top byte is cleared. An existing brush's lbColor follows the new colour, while brushes
    // not yet created will copy it when they are.
    t.colors[elements[i]] = colors[i] & 0x00FFFFFF;
    if (Brush* b = Lookup<Brush>(t.brushes[elements[i]])) b->log.lbColor = t.colors[elements[i]];
  }
  return TRUE;
}

// ------------------------------------------------------------------------------------
// Rectangles
// ------------------------------------------------------------------------------------
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  // A negative dx or dy shrinks the rectangle. Nothing checks that it stays ordered.
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
  // A null rectangle counts as empty, as do zero-width and inverted ones.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // When there is no overlap, dst is set to all zeros and the call returns FALSE.
  if (IsRectEmpty(&r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty input is ignored rather than stretching the union to include its coordinates.
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (ea) {
    *dst = *b;
    return TRUE;
  }
  if (eb) {
    *dst = *a;
    return TRUE;
  }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r = *a;
  RECT i;
  // For example, a = {0,0,10,10} and b = {0,0,10,4} give {0,4,10,10}. A b of {0,3,10,6} lies in
  // the middle, cuts nothing off, and leaves a unchanged.
  if (IntersectRect(&i, a, b)) {
    // Only a b that spans a fully in one direction cuts a rectangle off a.
    if (i.left == a->left && i.right == a->right) {
      if (i.top == a->top) r.top = i.bottom;
      else if (i.bottom == a->bottom) r.bottom = i.top;
    } else if (i.top == a->top && i.bottom == a->bottom) {
      if (i.left == a->left) r.left = i.right;
      else if (i.right == a->right) r.right = i.left;
    }
  }
  if (IsRectEmpty(&r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  // The right and bottom edges are exclusive.
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

int WINAPI MulDiv(int number, int numerator, int denominator) {
  // A zero denominator returns -1, which is also a valid result such as MulDiv(-1,1,1).
  if (denominator == 0) return -1;
  // The product of two ints always fits in 64 bits, so it is exact.
  int64_t product = static_cast<int64_t>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  uint64_t p = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
  // The denominator is widened before it is negated, so INT_MIN becomes 2^31 rather than
  // overflowing.
  uint64_t d = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                               : static_cast<uint64_t>(denominator);
  // For example, MulDiv(7,1,2) gives (7 + 1) / 2 = 4, and MulDiv(-7,1,2) gives -4.
  uint64_t q = (p + d / 2) / d;  // rounded half away from zero
  // A negative result may reach magnitude INT_MAX + 1, which is INT_MIN. Anything larger returns
  // -1.
  if (q > static_cast<uint64_t>(INT_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}
