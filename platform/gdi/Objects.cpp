// The object table, stock objects, creation and deletion of pens, brushes, fonts and
// bitmaps, SelectObject and the object queries.
#include <new>

#include "Testing.h"
#include "gdi/Gdi.h"
#include "gdi/Internal.h"

namespace gdi {
namespace detail {
namespace {

// A handle packs 64 bits of table data into a pointer value.
static_assert(sizeof(void*) == 8, "handle encoding needs 64-bit pointers");

// Handle bits: 0..23 index + 1, 24..31 kind, 32..47 generation, 56..63 a tag of this table.
constexpr uint64_t kTag = 0x47ULL << 56;
constexpr uint64_t kTagMask = 0xFFULL << 56;
// This caps the table at 2^20 slots. The stored index + 1 fits easily in the 24-bit index field.
constexpr uint32_t kMaxEntries = 1u << 20;

// The generation starts at 1 and increases each time the slot is freed. A handle encoded before a
// free then no longer matches the slot.
struct Entry {
  std::unique_ptr<Object> obj;
  uint16_t generation = 1;
};

// Freed indexes are reused last-in, first-out.
struct Table {
  std::vector<Entry> entries;
  std::vector<uint32_t> freeList;
};

Table& TheTable() {
  // The table is never freed, so handles stay valid during process exit.
  static Table* table = new Table();  // lives to the end of the process
  return *table;
}

// The index is stored plus one, so a valid handle never has zero in its low 24 bits. For example,
// index 0 is stored as 1, and a null handle always fails LookupAny.
uint64_t Encode(uint32_t index, uint16_t generation, Kind kind) {
  return kTag | (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(kind) << 24) |
         (index + 1);
}

// The fault seam of the tests: creations of counted objects, and the one that is refused.
long g_creations = 0;
// This starts at 0, which means no creation is refused.
long g_failCountdown = 0;  // > 0: counted creations left until the one that fails

// True when this creation of a counted object is the one a test asked to fail.
bool RefusedByTest(const Object& obj) {
  // Stock objects are neither counted nor refused.
  if (obj.stock) return false;
  ++g_creations;
  // For example, after FailGdiCreation(3) the third counted creation is refused. The countdown
  // then rests at 0, so only one creation fails.
  return g_failCountdown > 0 && --g_failCountdown == 0;
}

}  // namespace

// Takes ownership of obj. A test refusal sets ERROR_NOT_ENOUGH_MEMORY and destroys the object. A
// full table returns null without an error code. A reused slot keeps its already bumped
// generation.
void* Insert(std::unique_ptr<Object> obj) {
  if (RefusedByTest(*obj)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Table& t = TheTable();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    if (t.entries.size() >= kMaxEntries) return nullptr;
    t.entries.emplace_back();
    index = static_cast<uint32_t>(t.entries.size() - 1);
  }
  Entry& e = t.entries[index];
  Kind kind = obj->kind;
  e.obj = std::move(obj);
  return reinterpret_cast<void*>(Encode(index, e.generation, kind));
}

// The tag, a non-zero index field, the index range, a live object, the generation and the kind
// bits must all match. Any mismatch returns null.
Object* LookupAny(const void* handle) {
  uint64_t v = reinterpret_cast<uint64_t>(handle);
  if ((v & kTagMask) != kTag) return nullptr;
  uint32_t index = static_cast<uint32_t>(v & 0xFFFFFF);
  if (index == 0) return nullptr;
  index -= 1;
  Table& t = TheTable();
  if (index >= t.entries.size()) return nullptr;
  Entry& e = t.entries[index];
  if (!e.obj || e.generation != static_cast<uint16_t>(v >> 32) ||
      static_cast<uint8_t>(e.obj->kind) != static_cast<uint8_t>((v >> 24) & 0xFF))
    return nullptr;
  return e.obj.get();
}

void Erase(const void* handle) {
  if (LookupAny(handle) == nullptr) return;
  // The index can be recomputed from the handle because LookupAny has just validated it.
  uint32_t index = static_cast<uint32_t>(reinterpret_cast<uint64_t>(handle) & 0xFFFFFF) - 1;
  Table& t = TheTable();
  Entry& e = t.entries[index];
  e.obj.reset();
  // The generation skips 0 on wrap-around: 65535 becomes 0 and then 1.
  e.generation = static_cast<uint16_t>(e.generation + 1);
  if (e.generation == 0) e.generation = 1;
  // If recording the free index throws bad_alloc, the object is still gone and the slot is simply
  // never reused.
  try {
    t.freeList.push_back(index);
  } catch (const std::bad_alloc&) {
    // Memory ran out: the entry stays unused rather than the deletion failing.
  }
}

// Stock objects are skipped. A filter of 0 or more keeps only DCs of that DcKind, and still counts
// objects of other kinds. A filter of -2 drops icons. A filter of -1 counts everything.
int CountLive(Kind kind, int dcKindFilter) {
  int n = 0;
  for (const Entry& e : TheTable().entries) {
    const Object* o = e.obj.get();
    if (o == nullptr || o->stock) continue;
    if (kind != Kind::None && o->kind != kind) continue;
    if (dcKindFilter >= 0 && o->kind == Kind::Dc &&
        static_cast<int>(static_cast<const Dc*>(o)->dcKind) != dcKindFilter)
      continue;
    if (dcKindFilter == -2 && o->kind == Kind::Icon) continue;  // GDI objects only
    ++n;
  }
  return n;
}

// ------------------------------------------------------------------------------------
// Stock objects
// ------------------------------------------------------------------------------------
namespace {

// Because stock is set before Insert, RefusedByTest neither counts nor refuses the object.
void* InsertStock(std::unique_ptr<Object> obj) {
  obj->stock = true;
  return Insert(std::move(obj));
}

HGDIOBJ MakeStockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<Brush>();
  b->log.lbStyle = style;
  b->log.lbColor = color;
  return InsertStock(std::move(b));
}

HGDIOBJ MakeStockPen(UINT style, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->log.lopnStyle = style;
  p->log.lopnWidth = POINT{0, 0};
  p->log.lopnColor = color;
  return InsertStock(std::move(p));
}

// A stock font's height at 96 dpi; the object's own follows the density (StockFontsAt).
struct StockFont {
  // The index is the stock object id, which is also the slot in StockSet::objects.
  int index;
  LONG height;  // a cell height, or a character height when negative
  LONG weight;
  BYTE pitchFamily;
  const char* face;
};

constexpr BYTE kFixedPitch = 1;
constexpr BYTE kVariablePitch = 2;
constexpr BYTE kFamilyModern = 0x30;

const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, FW_NORMAL, kFixedPitch | kFamilyModern, "Terminal"},
    {ANSI_FIXED_FONT, 12, FW_NORMAL, kFixedPitch | kFamilyModern, "Courier"},
    {ANSI_VAR_FONT, 12, FW_NORMAL, kVariablePitch | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, FW_BOLD, kVariablePitch | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, FW_BOLD, kVariablePitch | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 16, FW_NORMAL, kFixedPitch | kFamilyModern, "Fixedsys"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, kVariablePitch | FF_SWISS, "MS Shell Dlg"},  // 8 points
};

// The height at a density: the GUI font is 8 points there, the others grow with it.
LONG StockHeightAt(const StockFont& f, int dpi) {
  // For example, the GUI font at 96 dpi gets -MulDiv(8, 96, 72) = -11, which matches its table
  // entry. At 144 dpi it gets -16, while a height of 12 becomes 18.
  if (f.index == DEFAULT_GUI_FONT) return -MulDiv(8, dpi, 72);
  return MulDiv(f.height, dpi, 96);
}

HGDIOBJ MakeStockFont(const StockFont& stock, int dpi) {
  auto f = std::make_unique<Font>();
  f->log.lfHeight = StockHeightAt(stock, dpi);
  f->log.lfWeight = stock.weight;
  f->log.lfPitchAndFamily = stock.pitchFamily;
  f->log.lfCharSet = ANSI_CHARSET;
  // Copying at most LF_FACESIZE - 1 bytes leaves the last byte of the value-initialised name zero.
  std::strncpy(f->log.lfFaceName, stock.face, LF_FACESIZE - 1);
  return InsertStock(std::move(f));
}

struct StockSet {
  // Slots are indexed by stock id up to DEFAULT_GUI_FONT. Ids without a stock object stay null.
  HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
  HBITMAP defaultBitmap = nullptr;
  // The fonts are built at 96 dpi. The first Stock() call resizes them to the screen density.
  int fontDpi = 96;  // the density the stock fonts are sized for
};

StockSet& Stocks() {
  // This runs once, on first use, and puts every stock object into the table.
  static StockSet* set = [] {
    auto* s = new StockSet();
    s->objects[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    s->objects[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
    s->objects[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
    s->objects[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
    s->objects[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
    s->objects[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    s->objects[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_PEN] = MakeStockPen(PS_NULL, 0);
    for (const StockFont& f : kStockFonts) s->objects[f.index] = MakeStockFont(f, s->fontDpi);
    s->objects[DEFAULT_PALETTE] = InsertStock(std::make_unique<Palette>());
    auto bmp = std::make_unique<Bitmap>();
    bmp->width = bmp->height = 1;
    bmp->mono = true;
    bmp->px.assign(1, 0);
    // A new memory DC starts with this 1x1 black monochrome bitmap selected.
    s->defaultBitmap = static_cast<HBITMAP>(InsertStock(std::move(bmp)));
    return s;
  }();
  return *set;
}

// The stock fonts keep their handles when the density changes; their sizes follow it.
StockSet& StocksAtScreenDpi() {
  StockSet& s = Stocks();
  int dpi = ScreenDpi();
  if (dpi != s.fontDpi) {
    s.fontDpi = dpi;
    for (const StockFont& f : kStockFonts)
      if (Font* font = Lookup<Font>(s.objects[f.index])) font->log.lfHeight = StockHeightAt(f, dpi);
  }
  return s;
}

}  // namespace

HGDIOBJ Stock(int index) {
  // Out-of-range indexes return null, and so do in-range ids with no stock object.
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return StocksAtScreenDpi().objects[index];
}

// This skips the density refresh, because the bitmap does not depend on it.
HBITMAP DefaultBitmap() { return Stocks().defaultBitmap; }

// Rejects non-positive sizes and more than 64 Mi pixels. Allocation failure returns null instead
// of throwing. Pixels start at 0, which is black. *out is set only when a handle is returned, so a
// refused insertion leaves it untouched.
HBITMAP NewBitmap(int width, int height, bool mono, Bitmap** out) {
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<int64_t>(width) * height > kMaxBitmapPixels) return nullptr;
  auto b = std::unique_ptr<Bitmap>(new (std::nothrow) Bitmap());
  if (!b) return nullptr;
  try {
    b->px.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  b->width = width;
  b->height = height;
  b->mono = mono;
  Bitmap* raw = b.get();
  HBITMAP h = static_cast<HBITMAP>(Insert(std::move(b)));
  if (h != nullptr && out != nullptr) *out = raw;
  return h;
}

void RetainState(const DcState& st, int delta) {
  const void* handles[] = {st.pen, st.brush, st.font, st.bitmap};
  for (const void* h : handles) {
    // Null or stale handles in the state are skipped.
    if (Object* o = LookupAny(h)) o->selectCount += delta;
  }
}

}  // namespace detail

int LiveObjects(DWORD type) {
  using detail::Kind;
  switch (type) {
    case 0: return detail::CountLive(Kind::None, -1);
    case OBJ_PEN: return detail::CountLive(Kind::Pen, -1);
    case OBJ_BRUSH: return detail::CountLive(Kind::Brush, -1);
    case OBJ_FONT: return detail::CountLive(Kind::Font, -1);
    case OBJ_BITMAP: return detail::CountLive(Kind::Bitmap, -1);
    case OBJ_PAL: return detail::CountLive(Kind::Palette, -1);
    case OBJ_MEMDC: return detail::CountLive(Kind::Dc, static_cast<int>(detail::DcKind::Memory));
    // OBJ_DC counts surface DCs and screen DCs together. Memory DCs are counted only under
    // OBJ_MEMDC.
    case OBJ_DC:
      return detail::CountLive(Kind::Dc, static_cast<int>(detail::DcKind::Surface)) +
             detail::CountLive(Kind::Dc, static_cast<int>(detail::DcKind::Screen));
    case kObjIcon: return detail::CountLive(Kind::Icon, -1);
    // Unknown types count 0.
    default: return 0;
  }
}

}  // namespace gdi

namespace platform_test {
int LiveGdiObjects(DWORD type) {
  // For the tests, type 0 uses filter -2, which leaves icons out of the GDI total.
  if (type == 0) return gdi::detail::CountLive(gdi::detail::Kind::None, -2);
  return gdi::LiveObjects(type);
}
int LiveIcons() { return gdi::LiveObjects(gdi::kObjIcon); }
int CachedFontFaces() { return static_cast<int>(gdi::detail::CachedFaces()); }
// Zero or a negative n turns the refusal off.
void FailGdiCreation(long n) { gdi::detail::g_failCountdown = n > 0 ? n : 0; }
long GdiCreationCount() { return gdi::detail::g_creations; }
}  // namespace platform_test

// ------------------------------------------------------------------------------------
// The Win32 functions
// ------------------------------------------------------------------------------------
using namespace gdi::detail;

HGDIOBJ WINAPI GetStockObject(int index) { return Stock(index); }

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
  return NoThrow<HBRUSH>(nullptr, [&]() -> HBRUSH {
    if (lb == nullptr) return nullptr;
    // Only solid and hollow brushes can be made. Other styles set ERROR_INVALID_PARAMETER.
    if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    auto b = std::make_unique<Brush>();
    b->log = *lb;
    // The top byte of the COLORREF is cleared, leaving only red, green and blue.
    b->log.lbColor &= 0x00FFFFFF;
    return static_cast<HBRUSH>(Insert(std::move(b)));
  });
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  return NoThrow<HPEN>(nullptr, [&]() -> HPEN {
    // Styles outside PS_SOLID to PS_NULL are refused with ERROR_INVALID_PARAMETER. A negative
    // width is stored as 0, and only the x member of lopnWidth is used.
    if (style < PS_SOLID || style > PS_NULL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    auto p = std::make_unique<Pen>();
    p->log.lopnStyle = static_cast<UINT>(style);
    p->log.lopnWidth = POINT{width < 0 ? 0 : width, 0};
    p->log.lopnColor = color & 0x00FFFFFF;
    return static_cast<HPEN>(Insert(std::move(p)));
  });
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
  return NoThrow<HFONT>(nullptr, [&]() -> HFONT {
    if (lf == nullptr) return nullptr;
    auto f = std::make_unique<Font>();
    f->log = *lf;
    // The face name is terminated, even if the caller's name fills the whole field.
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(Insert(std::move(f)));
  });
}

// DCs and icons cannot be deleted here and give ERROR_INVALID_HANDLE. Stock objects report success
// and stay. An object still referenced by any current or saved DC state returns FALSE without an
// error code and is kept.
BOOL WINAPI DeleteObject(HGDIOBJ obj) {
  Object* o = LookupAny(obj);
  if (o == nullptr || o->kind == Kind::Dc || o->kind == Kind::Icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  if (o->selectCount > 0) return FALSE;  // still selected into a DC
  Erase(obj);
  return TRUE;
}

// Returns the previously selected handle, or null on failure. Palettes, DCs and icons cannot be
// selected.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ obj) {
  Dc* dc = Lookup<Dc>(hdc);
  Object* o = LookupAny(obj);
  if (dc == nullptr || o == nullptr) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::Pen: slot = reinterpret_cast<HGDIOBJ*>(&dc->st.pen); break;
    case Kind::Brush: slot = reinterpret_cast<HGDIOBJ*>(&dc->st.brush); break;
    case Kind::Font: slot = reinterpret_cast<HGDIOBJ*>(&dc->st.font); break;
    case Kind::Bitmap: {
      if (dc->dcKind != DcKind::Memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      // A bitmap still referenced by a different memory DC is refused. Stock bitmaps, such as the
      // default 1x1, may be shared.
      if (!b->stock && b->owner != nullptr && b->owner != hdc && b->selectCount > 0) return nullptr;
      slot = reinterpret_cast<HGDIOBJ*>(&dc->st.bitmap);
      break;
    }
    default: return nullptr;
  }
  HGDIOBJ previous = *slot;
  // Reselecting the same object leaves the reference counts alone.
  if (previous == obj) return previous;
  // A previous handle that has gone stale is skipped.
  if (Object* old = LookupAny(previous)) old->selectCount -= 1;
  o->selectCount += 1;
  *slot = obj;
  if (o->kind == Kind::Bitmap) {
    static_cast<Bitmap*>(o)->owner = hdc;
    // The DC's clip depends on the selected bitmap's bounds, so it has to be rebuilt.
    MarkClipDirty(*dc);
  }
  return previous;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->dcKind == DcKind::Memory ? static_cast<HGDIOBJ>(dc->st.bitmap) : nullptr;
    // Every DC reports the stock default palette.
    case OBJ_PAL: return Stock(DEFAULT_PALETTE);
    default: return nullptr;
  }
}

namespace {
// With a null buffer, returns the full record size. With a size of 0 or less, returns 0. Otherwise
// copies and returns min(size, recordSize) bytes; for example, size 8 for a 16-byte record copies
// 8.
int CopyOut(const void* record, int recordSize, int size, void* out) {
  if (out == nullptr) return recordSize;
  if (size <= 0) return 0;
  int n = size < recordSize ? size : recordSize;
  std::memcpy(out, record, static_cast<size_t>(n));
  return n;
}
}  // namespace

int WINAPI GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
  Object* o = LookupAny(obj);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case Kind::Pen: return CopyOut(&static_cast<Pen*>(o)->log, sizeof(LOGPEN), size, out);
    case Kind::Brush: {
      auto* b = static_cast<Brush*>(o);
      LOGBRUSH lb = b->log;
      // A system colour brush reports the colour currently in the colour table, not the one it was
      // created with.
      if (b->sysColor >= 0) lb.lbColor = GetSysColor(b->sysColor);
      return CopyOut(&lb, sizeof(LOGBRUSH), size, out);
    }
    case Kind::Font: return CopyOut(&static_cast<Font*>(o)->log, sizeof(LOGFONTA), size, out);
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = b->mono ? 1 : 32;
      // Monochrome rows are rounded up to whole 16-bit words. For example, width 17 gives (17 +
      // 15) / 16 * 2 = 4 bytes. bmBits is always null.
      bm.bmWidthBytes = b->mono ? ((b->width + 15) / 16) * 2 : b->width * 4;
      bm.bmBits = nullptr;
      return CopyOut(&bm, sizeof(BITMAP), size, out);
    }
    case Kind::Palette: {
      // Any palette reports 20 entries.
      WORD entries = 20;
      return CopyOut(&entries, sizeof(WORD), size, out);
    }
    default: return 0;
  }
}

DWORD WINAPI GetObjectType(HGDIOBJ obj) {
  Object* o = LookupAny(obj);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Dc: return static_cast<Dc*>(o)->dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    // Icons and cursors have no GDI object type and return 0.
    default: return 0;
  }
}
