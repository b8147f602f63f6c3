// The image loaders over the registered entries: LoadBitmapA, LoadIconA, LoadCursorA,
// LoadImageA, LookupIconIdFromDirectoryEx and CreateIconFromResourceEx. Icons and cursors
// are made with CreateIconIndirect from a 32-bit colour bitmap and a monochrome mask.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "display/Display.h"
#include "gdi/Gdi.h"
#include "resources/DibFormat.h"
#include "resources/Internal.h"

namespace resources {

namespace {

constexpr size_t kGroupHeader = 6;
constexpr size_t kGroupEntry = 14;
constexpr DWORD kMinVersion = 0x00020000, kMaxVersion = 0x00030000;

// A colour bitmap of the screen's kind holding the BI_RGB pixels given (rows bottom-up for a
// positive height, as DIBs store them; top-down for a negative one).
HBITMAP ColourBitmapOf(int width, int height, WORD bitCount, const void* bits) {
  HDC screen = gdi::CreateScreenDC();
  if (screen == nullptr) return nullptr;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = bitCount;
  bmi.bmiHeader.biCompression = BI_RGB;
  HBITMAP bitmap = CreateDIBitmap(screen, &bmi.bmiHeader, CBM_INIT, bits, &bmi, DIB_RGB_COLORS);
  DeleteDC(screen);
  return bitmap;
}

HBITMAP ColourBitmap(const Picture& pic) { return ColourBitmapOf(pic.width, -pic.height, 32, pic.pixels.data()); }

// The AND mask as a monochrome bitmap: rows padded to whole words, bit 1 = transparent.
HBITMAP MaskBitmap(const Picture& pic) {
  const size_t stride = ((static_cast<size_t>(pic.width) + 15) / 16) * 2;
  std::vector<BYTE> bits(stride * static_cast<size_t>(pic.height), 0);
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (pic.mask[static_cast<size_t>(y) * pic.width + x]) bits[y * stride + (x >> 3)] |= static_cast<BYTE>(0x80 >> (x & 7));
  return CreateBitmap(pic.width, pic.height, 1, 1, bits.data());
}

HICON MakeIcon(const Picture& pic, bool icon, int hotX, int hotY) {
  HBITMAP colour = ColourBitmap(pic);
  HBITMAP mask = nullptr;
  try {
    mask = MaskBitmap(pic);
  } catch (const std::bad_alloc&) {
    mask = nullptr;  // memory ran out: no icon, and the colour bitmap goes below
  }
  HICON result = nullptr;
  if (colour && mask) {
    ICONINFO info{};
    info.fIcon = icon ? TRUE : FALSE;
    info.xHotspot = static_cast<DWORD>(hotX);
    info.yHotspot = static_cast<DWORD>(hotY);
    info.hbmMask = mask;
    info.hbmColor = colour;
    result = CreateIconIndirect(&info);  // it copies both bitmaps
  }
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return result;
}

void ToMonochrome(Picture* pic) {
  for (uint32_t& p : pic->pixels) {
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    p = (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0x00FFFFFFu : 0;
  }
}

int DefaultWidth(bool icon) { return GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR); }
int DefaultHeight(bool icon) { return GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR); }

struct GroupImage {
  int width, height, bitCount;
  WORD id;
};

bool ReadGroup(const BYTE* dir, size_t size, bool icon, std::vector<GroupImage>* out) {
  if (dir == nullptr || size < kGroupHeader) return false;
  WORD reserved = dibformat::ReadU16(dir), type = dibformat::ReadU16(dir + 2), count = dibformat::ReadU16(dir + 4);
  if (reserved != 0 || type != (icon ? 1 : 2) || count == 0) return false;
  if (size < kGroupHeader + kGroupEntry * static_cast<size_t>(count)) return false;
  out->clear();
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = dir + kGroupHeader + kGroupEntry * i;
    GroupImage g;
    if (icon) {
      g.width = e[0] ? e[0] : 256;
      g.height = e[1] ? e[1] : 256;
    } else {
      g.width = dibformat::ReadU16(e);
      g.height = dibformat::ReadU16(e + 2) / 2;  // cursor entries give the doubled DIB height
    }
    g.bitCount = dibformat::ReadU16(e + 6);
    g.id = dibformat::ReadU16(e + 12);
    out->push_back(g);
  }
  return true;
}

int Pick(const std::vector<GroupImage>& images, int cx, int cy, UINT flags) {
  int best = -1;
  long bestScore = LONG_MAX;
  for (size_t i = 0; i < images.size(); ++i) {
    const GroupImage& g = images[i];
    long distance = std::labs(static_cast<long>(g.width) - cx) + std::labs(static_cast<long>(g.height) - cy);
    // Equal distances: a larger image scales down better than a smaller one up; then depth.
    long score = distance * 4096 + (g.width < cx ? 1024 : 0);
    score += (flags & LR_MONOCHROME) ? (g.bitCount == 1 ? 0 : 512) : (64 - std::min(g.bitCount, 64));
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The image scaled to cx x cy. The last one made is kept: a program that loads the same icon
// at the same size twice in a row (a button's normal and hover icons) scales it once. It is
// known again by its bytes, not by where they are.
Picture ScaledOnce(const BYTE* bits, size_t size, const Picture& pic, int cx, int cy) {
  struct Last {
    std::vector<BYTE> source;
    int cx = 0, cy = 0;
    Picture scaled;
  };
  static Last* last = new Last();
  if (last->cx == cx && last->cy == cy && last->source.size() == size &&
      std::equal(last->source.begin(), last->source.end(), bits))
    return last->scaled;
  Picture scaled = Scale(pic, cx, cy);
  last->source.assign(bits, bits + size);
  last->cx = cx;
  last->cy = cy;
  last->scaled = scaled;
  return scaled;
}

// `expectW`/`expectH` (when not 0) are the size the group directory gives the image.
HICON FromImage(const BYTE* bits, size_t size, bool icon, int cx, int cy, UINT flags, int expectW = 0,
                int expectH = 0) {
  int hotX = 0, hotY = 0;
  if (!icon) {
    if (size < 4) return nullptr;
    hotX = dibformat::ReadU16(bits);
    hotY = dibformat::ReadU16(bits + 2);
    bits += 4;
    size -= 4;
  }
  Picture pic;
  if (!DecodeIconImage(bits, size, &pic)) return nullptr;
  if ((expectW && pic.width != expectW) || (expectH && pic.height != expectH)) return nullptr;
  if (cx == 0) cx = (flags & LR_DEFAULTSIZE) ? DefaultWidth(icon) : pic.width;
  if (cy == 0) cy = (flags & LR_DEFAULTSIZE) ? DefaultHeight(icon) : pic.height;
  if (cx <= 0 || cy <= 0 || cx > dibformat::kMaxDimension || cy > dibformat::kMaxDimension) return nullptr;
  if (cx != pic.width || cy != pic.height) {
    hotX = hotX * cx / pic.width;
    hotY = hotY * cy / pic.height;
    pic = ScaledOnce(bits, size, pic, cx, cy);
  }
  if (flags & LR_MONOCHROME) ToMonochrome(&pic);
  return MakeIcon(pic, icon, std::min(hotX, cx - 1), std::min(hotY, cy - 1));
}

// An icon or cursor from a group resource; cx/cy 0 means the chosen image's own size unless
// LR_DEFAULTSIZE asks for the system's.
HICON LoadGroup(HINSTANCE instance, LPCSTR name, bool icon, int cx, int cy, UINT flags) {
  const BYTE* dir;
  DWORD dirSize;
  if (!FindData(instance, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR, name, &dir, &dirSize)) return nullptr;
  std::vector<GroupImage> images;
  if (!ReadGroup(dir, dirSize, icon, &images)) return nullptr;
  // A size of 0 is the system's (LR_DEFAULTSIZE) or else the size of the group's first image;
  // the image nearest the size wanted is taken.
  // (A first entry that gives no size leaves the system's.)
  const bool systemSize = (flags & LR_DEFAULTSIZE) != 0;
  const int firstW = images.front().width, firstH = images.front().height;
  int wantX = cx ? cx : (systemSize || firstW <= 0) ? DefaultWidth(icon) : firstW;
  int wantY = cy ? cy : (systemSize || firstH <= 0) ? DefaultHeight(icon) : firstH;
  int chosen = Pick(images, wantX, wantY, flags);
  if (chosen < 0) return nullptr;
  const BYTE* bits;
  DWORD size;
  if (!FindData(instance, icon ? RT_ICON : RT_CURSOR, MAKEINTRESOURCEA(images[chosen].id), &bits, &size)) return nullptr;
  return FromImage(bits, size, icon, cx, cy, flags, images[chosen].width, images[chosen].height);
}

HBITMAP LoadBitmapEntry(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  const BYTE* data;
  DWORD size;
  if (!FindData(instance, RT_BITMAP, name, &data, &size)) return nullptr;
  dibformat::Layout layout;
  if (!(flags & LR_MONOCHROME) && dibformat::Inspect(data, size, dibformat::Kind::Bitmap, &layout, nullptr) &&
      layout.bitCount == 24 && layout.compression == dibformat::kBiRgb && (!cx || cx == layout.width) &&
      (!cy || cy == layout.rows)) {
    // A 24-bit picture kept as it is goes into the bitmap straight from the resource's pixels:
    // their colours are the bitmap's, and no decoded copy of the whole picture is made (for
    // the menu's backdrop that copy was the largest part of its start).
    return ColourBitmapOf(layout.width, layout.bottomUp ? layout.rows : -layout.rows, 24, data + layout.bitsOffset);
  }
  Picture pic;
  if (!DecodeBitmap(data, size, &pic)) return nullptr;
  if ((cx && cx != pic.width) || (cy && cy != pic.height)) {
    if (cx < 0 || cy < 0 || cx > dibformat::kMaxDimension || cy > dibformat::kMaxDimension) return nullptr;
    pic = Scale(pic, cx ? cx : pic.width, cy ? cy : pic.height);
  }
  if (flags & LR_MONOCHROME) ToMonochrome(&pic);
  return ColourBitmap(pic);
}

// Shared handles (LoadIconA, LoadCursorA, LR_SHARED): one per name, type and size, made again
// if someone destroyed it after all.
std::map<std::string, HICON>& SharedIcons() {
  static std::map<std::string, HICON> shared;
  return shared;
}

// The key names the group entry by its bytes, so entries registered later (or again) never
// meet a handle made from another entry.
std::string SharedKey(const BYTE* group, bool icon, int cx, int cy, UINT flags) {
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(group));
  return key + (icon ? "/I/" : "/C/") + std::to_string(cx) + "x" + std::to_string(cy) + "/" +
         std::to_string(flags & (LR_DEFAULTSIZE | LR_MONOCHROME));
}

bool StillAlive(HICON icon) { return gdi::IsIcon(icon); }

HICON LoadShared(HINSTANCE instance, LPCSTR name, bool icon, int cx, int cy, UINT flags) {
  const BYTE* group;
  DWORD groupSize;
  if (!FindData(instance, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR, name, &group, &groupSize)) return nullptr;
  std::string key = SharedKey(group, icon, cx, cy, flags);
  auto& shared = SharedIcons();
  auto it = shared.find(key);
  if (it != shared.end() && StillAlive(it->second)) return it->second;
  HICON made = LoadGroup(instance, name, icon, cx, cy, flags);
  if (!made) {
    if (it != shared.end()) shared.erase(it);
    return nullptr;
  }
  try {
    shared[key] = made;
  } catch (const std::bad_alloc&) {
    DestroyIcon(made);  // a shared handle nobody keeps would never go
    throw;
  }
  return made;
}

bool ValidName(LPCSTR name) { return name != nullptr && (IS_INTRESOURCE(name) ? LOWORD(name) != 0 : name[0] != '\0'); }

}  // namespace

}  // namespace resources

using namespace resources;

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR name) {
  return NoThrow<HBITMAP>(nullptr, [&]() -> HBITMAP {
    if (hInstance == nullptr || !ValidName(name)) return nullptr;  // the system's OBM_ bitmaps are not offered
    return LoadBitmapEntry(hInstance, name, 0, 0, 0);
  });
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR name) {
  return NoThrow<HICON>(nullptr, [&]() -> HICON {
    if (!ValidName(name)) return nullptr;
    if (hInstance == nullptr) return gdi::SystemIcon(name);
    return LoadShared(hInstance, name, true, 0, 0, LR_DEFAULTSIZE);
  });
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR name) {
  return NoThrow<HCURSOR>(nullptr, [&]() -> HCURSOR {
    if (!ValidName(name)) return nullptr;
    if (hInstance == nullptr) return gdi::SystemCursor(name);
    return LoadShared(hInstance, name, false, 0, 0, LR_DEFAULTSIZE);
  });
}

HANDLE WINAPI LoadImageA(HINSTANCE hInstance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  return NoThrow<HANDLE>(nullptr, [&]() -> HANDLE {
    if (!ValidName(name) || cx < 0 || cy < 0) return nullptr;
    if (flags & LR_LOADFROMFILE) return nullptr;  // the program's images are its resources
    if (type == IMAGE_BITMAP) {
      if (hInstance == nullptr) return nullptr;
      return LoadBitmapEntry(hInstance, name, cx, cy, flags);
    }
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) return nullptr;
    bool icon = type == IMAGE_ICON;
    if (hInstance == nullptr) return icon ? static_cast<HANDLE>(gdi::SystemIcon(name)) : gdi::SystemCursor(name);
    if (flags & LR_SHARED) return LoadShared(hInstance, name, icon, cx, cy, flags);
    return LoadGroup(hInstance, name, icon, cx, cy, flags);
  });
}

int WINAPI LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int cx, int cy, UINT flags) {
  return NoThrow<int>(0, [&]() -> int {
    if (dir == nullptr) return 0;
    size_t size = resources::BoundOf(dir);
    if (size == 0) {
      // Not one of ours: the documented function trusts the directory's own count.
      if (dibformat::ReadU16(dir) != 0) return 0;
      size = kGroupHeader + kGroupEntry * static_cast<size_t>(dibformat::ReadU16(dir + 4));
    }
    std::vector<GroupImage> images;
    if (!ReadGroup(dir, size, icon != FALSE, &images)) return 0;
    if (cx == 0) cx = DefaultWidth(icon != FALSE);
    if (cy == 0) cy = DefaultHeight(icon != FALSE);
    int chosen = Pick(images, cx, cy, flags);
    return chosen < 0 ? 0 : images[chosen].id;
  });
}

HICON WINAPI CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy,
                                      UINT flags) {
  return NoThrow<HICON>(nullptr, [&]() -> HICON {
    if (bits == nullptr || version < kMinVersion || version > kMaxVersion || cx < 0 || cy < 0) return nullptr;
    return FromImage(bits, size, icon != FALSE, cx, cy, flags);
  });
}
