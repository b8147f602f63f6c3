// Icons and cursors: creation from a mask and a colour bitmap, GetIconInfo, copies,
// DrawIcon/DrawIconEx, the system cursors and icons, and their ARGB pictures.
#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/Internal.h"
#include "gdi/SystemArt.h"

namespace gdi {
namespace detail {
namespace {

// Blends a straight-alpha ARGB source over the destination colour, rounding to nearest by adding
// 127 before dividing by 255. For example, alpha 128 with source red 255 over destination red 0
// gives (255*128 + 0*127 + 127) / 255 = 128. Alpha 255 returns the source colour without its top
// byte. Alpha 0 returns the destination unchanged, top byte included; the caller masks that byte
// off when it writes the pixel.
inline uint32_t BlendAlpha(uint32_t d, uint32_t argb) {
  unsigned a = argb >> 24;
  if (a == 255) return argb & 0x00FFFFFF;
  if (a == 0) return d;
  unsigned ia = 255 - a;
  unsigned r = (((argb >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia + 127) / 255;
  unsigned g = (((argb >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 127) / 255;
  unsigned b = ((argb & 0xFF) * a + (d & 0xFF) * ia + 127) / 255;
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// Scales by nearest neighbour: each device pixel maps back to source column (xx - d.left) * w / cx
// and row (yy - d.top) * h / cy. The products are computed in 64 bits. For example, a 32-wide icon
// drawn 64 wide maps device column 5 to source column 5*32/64 = 2. Empty or negative extents, an
// empty icon, or extents above 4096 return false before any pixel is touched.
bool DrawIconCore(Dc& dc, Icon& icon, int x, int y, int cx, int cy, UINT flags) {
  if (cx <= 0 || cy <= 0 || icon.width <= 0 || icon.height <= 0) return false;
  if (cx > 4096 || cy > 4096) return false;
  Target t = TargetOf(dc);
  // A DC with no pixels to draw on still counts as a successful draw, so DrawIconEx returns TRUE.
  if (!t.valid()) return true;
  POINT o = DeviceOffset(dc);
  RECT d = ToDeviceRect(ExtentRect(x, y, cx, cy), o);
  const int w = icon.width, h = icon.height;
  const bool colored = !icon.color.empty();
  const bool doMask = (flags & DI_MASK) != 0, doImage = (flags & DI_IMAGE) != 0;
  ForEachClipped(dc, t, d, [&](const RECT& r) {
    for (int yy = r.top; yy < r.bottom; ++yy) {
      const int sy = static_cast<int>(static_cast<int64_t>(yy - d.top) * h / cy);
      const uint32_t* andRow = icon.mask.data() + static_cast<size_t>(sy) * w;
      // A monochrome icon keeps its XOR plane as the second h rows of the mask, so its XOR row is
      // sy + h.
      const uint32_t* xorRow = colored ? icon.color.data() + static_cast<size_t>(sy) * w
                                       : icon.mask.data() + static_cast<size_t>(sy + h) * w;
      uint32_t* row = t.row(yy);
      for (int xx = r.left; xx < r.right; ++xx) {
        const int sx = static_cast<int>(static_cast<int64_t>(xx - d.left) * w / cx);
        uint32_t px = row[xx];
        // Icons with alpha blend their colour picture and ignore the AND mask, even when DI_MASK
        // is set.
        if (icon.hasAlpha && doImage) {
          px = BlendAlpha(px, xorRow[sx]);
        } else {
          // The mask words are only 0 or 0xFFFFFF. ORing in 0xFF000000 keeps the destination's top
          // byte through the AND, and the XOR touches only the colour bits.
          if (doMask) px &= andRow[sx] | 0xFF000000;
          if (doImage) px ^= xorRow[sx] & 0x00FFFFFF;
        }
        // The stored pixel loses its top byte. On a monochrome target it is reduced to black or
        // white.
        row[xx] = t.mono ? MonoOf(px) : (px & 0x00FFFFFF);
      }
    }
  });
  return true;
}

namespace {

// Copies a bitmap's pixels as a monochrome mask (colour pixels go to black or white).
bool MaskPixels(const Bitmap& b, int width, int height, std::vector<uint32_t>& out) {
  // Copies the top-left width x height corner, stepping through source rows by the bitmap's own
  // width. A bitmap smaller than that corner fails. Colour pixels become white when their weighted
  // luminance reaches 128, and black otherwise.
  if (b.width < width || b.height < height) return false;
  out.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p = b.px[static_cast<size_t>(y) * b.width + x] & 0x00FFFFFF;
      out[static_cast<size_t>(y) * width + x] = b.mono ? p : MonoOf(p);
    }
  return true;
}

// The bitmap is created through NewBitmap, so it is a counted object that the test fault seam can
// refuse. px must hold width * height words.
HBITMAP BitmapFrom(const std::vector<uint32_t>& px, int width, int height, bool mono, bool alpha) {
  Bitmap* b = nullptr;
  HBITMAP h = NewBitmap(width, height, mono, &b);
  if (h == nullptr) return nullptr;
  std::copy(px.begin(), px.end(), b->px.begin());
  b->hasAlpha = alpha;
  return h;
}

// Holds one cached cursor slot per display::SystemCursor value, indexed by that value. Icons are
// keyed by id and side, so a density change adds new entries while the handles given out earlier
// stay live.
struct SystemSet {
  HCURSOR cursors[4] = {};
  struct SizedIcon {
    uintptr_t id;
    int side;
    HICON icon;
  };
  std::vector<SizedIcon> icons;  // each at the sides it was asked at
};

SystemSet& Systems() {
  // The set is allocated once and never freed.
  static SystemSet* set = new SystemSet();
  return *set;
}

// The stock flag makes DestroyIcon a no-op for these handles and keeps them out of the live
// counts. The system flag is what IsSystemCursor tests.
HICON InsertSystem(std::unique_ptr<Icon> icon) {
  if (!icon) return nullptr;
  icon->stock = true;
  icon->system = true;
  return static_cast<HICON>(Insert(std::move(icon)));
}

}  // namespace
}  // namespace detail

using namespace detail;

// Ids other than the four named cursors return null. If creation or insertion fails, the slot
// stays null and the next call tries again.
HCURSOR SystemCursor(LPCSTR idc) {
  display::SystemCursor kind;
  uintptr_t id = reinterpret_cast<uintptr_t>(idc);
  if (id == reinterpret_cast<uintptr_t>(IDC_ARROW)) kind = display::SystemCursor::Arrow;
  else if (id == reinterpret_cast<uintptr_t>(IDC_WAIT)) kind = display::SystemCursor::Wait;
  else if (id == reinterpret_cast<uintptr_t>(IDC_HAND)) kind = display::SystemCursor::Hand;
  else if (id == reinterpret_cast<uintptr_t>(IDC_IBEAM)) kind = display::SystemCursor::IBeam;
  else return nullptr;
  HCURSOR& slot = Systems().cursors[static_cast<int>(kind)];
  if (slot == nullptr) slot = InsertSystem(MakeSystemCursor(kind));
  return slot;
}

HICON SystemIcon(LPCSTR idi) {
  uintptr_t id = reinterpret_cast<uintptr_t>(idi);
  // The system's icon size at the program's density (SM_CXICON).
  const int side = MulDiv(32, ScreenDpi(), 96);
  SystemSet& set = Systems();
  for (auto& entry : set.icons)
    if (entry.id == id && entry.side == side) return entry.icon;
  std::unique_ptr<Icon> icon = MakeSystemIcon(id, side);
  if (!icon) return nullptr;
  HICON h = InsertSystem(std::move(icon));
  set.icons.push_back(SystemSet::SizedIcon{id, side, h});
  return h;
}

// Handles with isIcon set are rejected, including system icons. Only cursors report a kind.
bool IsSystemCursor(HCURSOR cursor, display::SystemCursor* which) {
  Icon* icon = Lookup<Icon>(cursor);
  if (icon == nullptr || !icon->system || icon->isIcon) return false;
  if (which != nullptr) *which = icon->cursorKind;
  return true;
}

// A destroyed handle fails here because Erase bumps the slot's generation.
bool IsIcon(HICON handle) { return Lookup<Icon>(handle) != nullptr; }

// Produces an ARGB picture. When a pixel's AND bit is clear, it is opaque in its colour. When the
// AND bit is set, a black XOR colour gives a fully transparent pixel and any other colour gives
// opaque black. Colour pictures with alpha are copied as they are.
bool IconImage(HICON handle, display::Image* out) {
  return NoThrow<bool>(false, [&]() -> bool {
    Icon* icon = Lookup<Icon>(handle);
    if (icon == nullptr || out == nullptr) return false;
    const int w = icon->width, h = icon->height;
    out->width = w;
    out->height = h;
    out->hotX = icon->hotX;
    out->hotY = icon->hotY;
    out->argb.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        uint32_t andBit = icon->mask[i] & 0x00FFFFFF;
        uint32_t value;
        if (!icon->color.empty()) {
          uint32_t c = icon->color[i];
          if (icon->hasAlpha) value = c;
          else if (andBit == 0) value = 0xFF000000 | (c & 0x00FFFFFF);
          else value = (c & 0x00FFFFFF) == 0 ? 0 : 0xFF000000;  // an inverting pixel: shown black
        } else {
          // The XOR plane starts w * h words into the mask. For example, a 16x16 monochrome icon's
          // XOR pixel (0, 0) is mask[256].
          uint32_t xorBit = icon->mask[i + static_cast<size_t>(w) * h] & 0x00FFFFFF;
          if (andBit == 0) value = 0xFF000000 | xorBit;
          else value = xorBit == 0 ? 0 : 0xFF000000;
        }
        out->argb[i] = value;
      }
    return true;
  });
}

}  // namespace gdi

using namespace gdi::detail;

// Copies the pixels into the icon, so the bitmaps passed in can be deleted afterwards. A missing
// or stale mask sets ERROR_INVALID_PARAMETER. A stale colour handle returns null without setting
// an error.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
  return NoThrow<HICON>(nullptr, [&]() -> HICON {
    if (info == nullptr) return nullptr;
    Bitmap* mask = Lookup<Bitmap>(info->hbmMask);
    if (mask == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    Bitmap* color = info->hbmColor != nullptr ? Lookup<Bitmap>(info->hbmColor) : nullptr;
    if (info->hbmColor != nullptr && color == nullptr) return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->isIcon = info->fIcon != FALSE;
    if (color != nullptr) {
      icon->width = color->width;
      icon->height = color->height;
      // With a colour picture, the size comes from the colour bitmap, and the mask must be at
      // least that large.
      if (!MaskPixels(*mask, icon->width, icon->height, icon->mask)) return nullptr;
      icon->color.assign(color->px.begin(), color->px.end());
      // Only a 32-bit colour bitmap can carry alpha. A monochrome one has its top bytes cleared.
      icon->hasAlpha = color->hasAlpha && !color->mono;
      if (color->mono)
        for (uint32_t& p : icon->color) p &= 0x00FFFFFF;
    } else {
      // A monochrome icon or cursor: AND mask over XOR mask in one double-height bitmap.
      if (mask->height < 2) return nullptr;
      icon->width = mask->width;
      // For example, a 32x64 mask gives a 32x32 icon. An odd height such as 65 also gives 32, and
      // the last row is ignored.
      icon->height = mask->height / 2;
      if (!MaskPixels(*mask, icon->width, icon->height * 2, icon->mask)) return nullptr;
    }
    if (icon->isIcon) {
      icon->hotX = icon->width / 2;
      icon->hotY = icon->height / 2;
    } else {
      // The hot spot of a cursor is clamped to at most the width and height. The hot spot of an
      // icon is always its centre.
      icon->hotX = static_cast<int>(std::min<DWORD>(info->xHotspot, static_cast<DWORD>(icon->width)));
      icon->hotY = static_cast<int>(std::min<DWORD>(info->yHotspot, static_cast<DWORD>(icon->height)));
    }
    return static_cast<HICON>(Insert(std::move(icon)));
  });
}

// Builds fresh bitmaps on every call, and the caller owns them. For a monochrome icon, hbmMask is
// double height and hbmColor is null.
BOOL WINAPI GetIconInfo(HICON handle, PICONINFO info) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Icon* icon = Lookup<Icon>(handle);
    if (icon == nullptr || info == nullptr) return FALSE;
    const bool colored = !icon->color.empty();
    HBITMAP mask = BitmapFrom(icon->mask, icon->width, colored ? icon->height : icon->height * 2, true, false);
    if (mask == nullptr) return FALSE;
    HBITMAP color = nullptr;
    if (colored) {
      color = BitmapFrom(icon->color, icon->width, icon->height, false, icon->hasAlpha);
      if (color == nullptr) {
        // If the colour copy fails, the mask already made is deleted so no object is left behind.
        DeleteObject(mask);
        return FALSE;
      }
    }
    info->fIcon = icon->isIcon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(icon->hotX);
    info->yHotspot = static_cast<DWORD>(icon->hotY);
    info->hbmMask = mask;
    info->hbmColor = color;
    return TRUE;
  });
}

// Stale handles return FALSE. Stock handles return TRUE and stay in the table. Any other handle is
// erased, and later lookups of it fail.
BOOL WINAPI DestroyIcon(HICON handle) {
  Icon* icon = Lookup<Icon>(handle);
  if (icon == nullptr) return FALSE;
  if (icon->stock) return TRUE;  // shared system icons stay
  Erase(handle);
  return TRUE;
}

// This shares DestroyIcon's path, so it also destroys icons.
BOOL WINAPI DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// The copy drops the stock and system flags and the select count. Copying a system cursor
// therefore gives a destroyable, counted icon that IsSystemCursor rejects.
HICON WINAPI CopyIcon(HICON handle) {
  return NoThrow<HICON>(nullptr, [&]() -> HICON {
    Icon* icon = Lookup<Icon>(handle);
    if (icon == nullptr) return nullptr;
    auto copy = std::make_unique<Icon>(*icon);
    copy->stock = false;
    copy->system = false;
    copy->selectCount = 0;
    return static_cast<HICON>(Insert(std::move(copy)));
  });
}

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT step, HBRUSH flicker,
                       UINT flags) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Dc* dc = Lookup<Dc>(hdc);
    Icon* icon = Lookup<Icon>(handle);
    if (dc == nullptr || icon == nullptr) return FALSE;
    // A zero extent takes 32 when DI_DEFAULTSIZE is set, and the icon's own size otherwise. A
    // negative extent reaches DrawIconCore, which refuses it.
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : icon->width;
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : icon->height;
    // Flags that name neither the mask nor the image draw both. The step argument is not used.
    if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
    // The flicker brush fills the target rectangle in the same DC before the icon is drawn over
    // it.
    if (flicker != nullptr) FillLogical(*dc, ExtentRect(x, y, cx, cy), flicker, PATCOPY);
    return DrawIconCore(*dc, *icon, x, y, cx, cy, flags) ? TRUE : FALSE;
  });
}

// A stale icon handle fails here, before the DC is checked.
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
  Icon* i = Lookup<Icon>(icon);
  if (i == nullptr) return FALSE;
  return DrawIconEx(hdc, x, y, icon, i->width, i->height, 0, nullptr, DI_NORMAL);
}
