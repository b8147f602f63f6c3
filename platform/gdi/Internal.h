// The inside of gdi/: the object table, the objects it holds, regions of disjoint
// rectangles and the pixel targets the raster draws on. Nothing outside gdi/ includes this.
//
// Conventions inside the raster: rectangles are half-open (right and bottom exclusive),
// coordinates handed to the inner helpers are device pixels already clipped to the target,
// and every public entry point validates its arguments once before calling them.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "NoThrow.h"
#include "Win32.h"
#include "display/Display.h"

namespace gdi {
namespace detail {

// ------------------------------------------------------------------------------------
// Object kinds and the table
// ------------------------------------------------------------------------------------
enum class Kind : uint8_t { None = 0, Pen, Brush, Font, Bitmap, Palette, Dc, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;    // stock and system objects: never counted, never deleted
  int selectCount = 0;   // references from DC states (current and saved)
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  LOGPEN log{};
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  LOGBRUSH log{};
  int sysColor = -1;  // >= 0: a system colour brush that follows the colour table
};

struct FontFace;  // Text.cpp
struct Font : Object {
  Font() : Object(Kind::Font) {}
  ~Font() override;  // lets go of its face (Text.cpp)
  LOGFONTA log{};
  FontFace* face = nullptr;  // resolved on first use; owned by the face cache, which keeps it while used
};

// Pixels of a bitmap: 0x00RRGGBB words, rows top-down. A monochrome bitmap holds only
// 0x000000 (bit 0) and 0xFFFFFF (bit 1). A 32-bit bitmap made from 32-bit data keeps the
// top byte as alpha (hasAlpha tells whether any pixel has one); drawing ignores it except
// for icons.
struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  int width = 0;
  int height = 0;
  bool mono = false;
  bool hasAlpha = false;
  HDC owner = nullptr;  // the memory DC it is selected into
  std::vector<uint32_t> px;
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
};

// Pixels a DC draws on.
struct Target {
  uint32_t* px = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels
  bool mono = false;
  bool alpha = false;  // top bytes may be non-zero
  bool valid() const { return px != nullptr && width > 0 && height > 0; }
  uint32_t* row(int y) const { return px + static_cast<ptrdiff_t>(y) * stride; }
};

// A set of disjoint half-open rectangles.
class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }
  void Clear() { rects_.clear(); }
  // Adds the part of r not covered yet.
  void Add(const RECT& r);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Subtract(const RECT& r);
  void Offset(int dx, int dy);
  bool Empty() const { return rects_.empty(); }
  bool Contains(int x, int y) const;
  RECT Bounds() const;
  const std::vector<RECT>& Rects() const { return rects_; }

 private:
  std::vector<RECT> rects_;
};

enum class DcKind : uint8_t { Surface, Memory, Screen };

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs only
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT current{0, 0};
  bool hasUserClip = false;
  Region userClip;  // device pixels relative to the DC's origin
};

struct Dc : Object {
  Dc() : Object(Kind::Dc) {}
  DcKind dcKind = DcKind::Surface;
  display::Surface* surface = nullptr;
  POINT origin{0, 0};
  std::vector<RECT> baseRects;  // the clip given by the door (surface coordinates)
  DcState st;
  std::vector<DcState> saved;
  // Effective clip: base clip (or the bitmap's bounds) and the user clip; rebuilt when dirty.
  bool clipDirty = true;
  Region clip;
  const uint32_t* clipPx = nullptr;  // the target the clip was built for
  int clipW = 0, clipH = 0;
};

// An icon or cursor: its own copies of the pictures. `mask` is monochrome, `height` rows
// (twice that, AND over XOR, when there is no colour picture).
struct Icon : Object {
  Icon() : Object(Kind::Icon) {}
  bool isIcon = true;
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint32_t> mask;   // width x (color.empty() ? 2 * height : height), 0 or 0xFFFFFF
  std::vector<uint32_t> color;  // width x height, 0x00RRGGBB or 0xAARRGGBB when hasAlpha
  bool hasAlpha = false;
  bool system = false;
  display::SystemCursor cursorKind = display::SystemCursor::Arrow;
};

// Handles carry (index, generation, kind); Lookup checks all three.
void* Insert(std::unique_ptr<Object> obj);
Object* LookupAny(const void* handle);
template <class T>
T* Lookup(const void* handle);
void Erase(const void* handle);
int CountLive(Kind kind, int dcKindFilter /* -1 any, else DcKind */);

template <class T>
Kind KindOf();
template <>
inline Kind KindOf<Pen>() { return Kind::Pen; }
template <>
inline Kind KindOf<Brush>() { return Kind::Brush; }
template <>
inline Kind KindOf<Font>() { return Kind::Font; }
template <>
inline Kind KindOf<Bitmap>() { return Kind::Bitmap; }
template <>
inline Kind KindOf<Palette>() { return Kind::Palette; }
template <>
inline Kind KindOf<Dc>() { return Kind::Dc; }
template <>
inline Kind KindOf<Icon>() { return Kind::Icon; }

template <class T>
T* Lookup(const void* handle) {
  Object* o = LookupAny(handle);
  if (o == nullptr || o->kind != KindOf<T>()) return nullptr;
  return static_cast<T*>(o);
}

using platform::NoThrow;

// Stock objects (created on first use).
HGDIOBJ Stock(int index);
HBITMAP DefaultBitmap();  // the 1x1 monochrome bitmap of a new memory DC

// Bitmaps: a new counted bitmap object; null when the size is unreasonable or memory fails.
constexpr int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;
HBITMAP NewBitmap(int width, int height, bool mono, Bitmap** out);

// ------------------------------------------------------------------------------------
// DCs
// ------------------------------------------------------------------------------------
Target TargetOf(Dc& dc);
const Region& ClipOf(Dc& dc);
// Coordinates are kept within +-2^28 after any arithmetic on what callers pass, so that
// sums of coordinates, offsets and extents never overflow.
constexpr int64_t kCoordLimit = int64_t{1} << 28;
inline LONG Sat(int64_t v) {
  return static_cast<LONG>(v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v));
}
// Logical -> device offset.
inline POINT DeviceOffset(const Dc& dc) {
  return POINT{Sat(int64_t{dc.origin.x} + dc.st.viewportOrg.x - dc.st.windowOrg.x),
               Sat(int64_t{dc.origin.y} + dc.st.viewportOrg.y - dc.st.windowOrg.y)};
}
inline RECT ToDeviceRect(const RECT& r, POINT o) {
  return RECT{Sat(int64_t{r.left} + o.x), Sat(int64_t{r.top} + o.y), Sat(int64_t{r.right} + o.x),
              Sat(int64_t{r.bottom} + o.y)};
}
// The rectangle at (x, y) of extent (cx, cy), saturated.
inline RECT ExtentRect(int x, int y, int64_t cx, int64_t cy) {
  return RECT{Sat(x), Sat(y), Sat(x + cx), Sat(y + cy)};
}
inline void MarkClipDirty(Dc& dc) { dc.clipDirty = true; }
// Adjusts selection references of every object in a state (+1 or -1).
void RetainState(const DcState& st, int delta);

// ------------------------------------------------------------------------------------
// Colours and pixels
// ------------------------------------------------------------------------------------
inline uint32_t PixelOf(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorOf(uint32_t px) {
  return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}
inline uint32_t MonoOf(uint32_t px) {
  unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0x000000;
}
// The pixel value a colour has on a target (monochrome targets take black or white).
inline uint32_t TargetPixel(const Target& t, COLORREF c) {
  uint32_t p = PixelOf(c);
  return t.mono ? MonoOf(p) : p;
}

// The ternary raster operation (index = bits 16..23 of the code) on 32-bit words.
uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);
inline bool RopUsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
inline bool RopUsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// ------------------------------------------------------------------------------------
// Raster helpers: callers clip.
// ------------------------------------------------------------------------------------
// Runs op on every part of the device rectangle r inside the DC's clip and target.
template <class F>
void ForEachClipped(Dc& dc, const Target& t, RECT r, F&& op) {
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > t.width) r.right = t.width;
  if (r.bottom > t.height) r.bottom = t.height;
  if (r.left >= r.right || r.top >= r.bottom) return;
  for (const RECT& c : ClipOf(dc).Rects()) {
    RECT p{r.left > c.left ? r.left : c.left, r.top > c.top ? r.top : c.top,
           r.right < c.right ? r.right : c.right, r.bottom < c.bottom ? r.bottom : c.bottom};
    if (p.left < p.right && p.top < p.bottom) op(p);
  }
}
// Fills a clipped device rectangle with the ternary operation of pattern colour `pat`.
void FillRop(const Target& t, const RECT& r, uint32_t pat, DWORD rop);
// The brush's pixel on the target; false for the hollow brush (or a stale handle).
bool BrushPixel(const Target& t, HBRUSH brush, uint32_t* px);
// Fills a logical rectangle with a brush through the clip (FillRect's core).
void FillLogical(Dc& dc, const RECT& logical, HBRUSH brush, DWORD rop);
// Fills a logical rectangle with a plain colour through the clip.
void FillColorLogical(Dc& dc, const RECT& logical, COLORREF color);

// Normalises a rectangle so that left <= right and top <= bottom.
inline RECT Normalized(const RECT& r) {
  RECT n = r;
  if (n.left > n.right) std::swap(n.left, n.right);
  if (n.top > n.bottom) std::swap(n.top, n.bottom);
  return n;
}

// ------------------------------------------------------------------------------------
// Text (Text.cpp)
// ------------------------------------------------------------------------------------
struct TextMetricsPx {
  int height, ascent, descent, internalLeading, externalLeading, aveCharWidth, maxCharWidth;
  int weight;
  bool italic;
};
FontFace* FaceOf(HFONT font);
// How many faces the cache holds (those in use and up to a few unused ones).
size_t CachedFaces();
void MetricsOf(FontFace* face, const LOGFONTA& log, TEXTMETRICA* tm);
// Width in pixels of UTF-8 text (no tab expansion).
int TextWidth(FontFace* face, const char* text, int bytes);
int LineHeight(FontFace* face);
int AveCharWidth(FontFace* face);
// Draws one line of UTF-8 text with the top of its cell at logical (x, y) in `color`.
// underlineChars: byte offsets of characters to underline (prefix underlines), may be null.
// clip: optional logical clip rectangle. Background filling is the caller's.
void DrawTextLine(Dc& dc, int x, int y, const char* text, int bytes, COLORREF color, const RECT* clip,
                  const std::vector<int>* underlineChars, const INT* dx);
// Removes prefix ampersands ("&&" gives one '&'); with `underline`, records the byte offsets
// (in *out) of the characters that followed a single '&'.
void StripPrefixes(const char* text, int bytes, bool underline, std::string* out, std::vector<int>* underlines);
// Decodes one UTF-8 code point at text[i] (bounded by n); advances i. Bad bytes give U+FFFD.
uint32_t NextCodePoint(const char* text, int n, int& i);

// ------------------------------------------------------------------------------------
// Icons (Icons.cpp)
// ------------------------------------------------------------------------------------
// Draws an icon at device-independent logical (x, y) scaled to cx x cy, DI_* flags.
bool DrawIconCore(Dc& dc, Icon& icon, int x, int y, int cx, int cy, UINT flags);

}  // namespace detail
}  // namespace gdi
