// Bitmaps and device-independent bitmaps: CreateBitmap, CreateCompatibleBitmap,
// CreateDIBitmap, GetDIBits, SetDIBitsToDevice and StretchDIBits.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WELCOME_GDI_SSSE3 1
#endif

#include "gdi/Blit.h"

namespace gdi {
namespace detail {
namespace {

constexpr int kMaxDibSide = 1 << 16;

// A DIB as handed to us: the header's geometry, the colour table and the bits.
struct DibView {
  int width = 0;
  int height = 0;  // rows in `bits`
  int bpp = 0;
  bool bottomUp = true;
  size_t stride = 0;
  const uint8_t* bits = nullptr;
  uint32_t palette[256] = {};
  int paletteSize = 0;
  uint32_t masks[3] = {0, 0, 0};  // BI_BITFIELDS (16 and 32 bits)
  int shifts[3] = {0, 0, 0};
  int widths[3] = {8, 8, 8};
  bool bitfields = false;
};

int LowestBit(uint32_t m) {
  int n = 0;
  while (m != 0 && (m & 1) == 0) {
    m >>= 1;
    ++n;
  }
  return n;
}
int BitCount(uint32_t m) {
  int n = 0;
  for (; m != 0; m &= m - 1) ++n;
  return n;
}

// Validates the header and reads the colour table; false for anything we cannot draw.
bool ParseDib(const BITMAPINFO* info, UINT usage, const void* bits, DibView* v) {
  if (info == nullptr || bits == nullptr) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
      h.biHeight > kMaxDibSide)
    return false;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return false;
  v->width = h.biWidth;
  v->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  v->bottomUp = h.biHeight > 0;
  v->bpp = bpp;
  v->stride = ((static_cast<size_t>(h.biWidth) * bpp + 31) / 32) * 4;
  v->bits = static_cast<const uint8_t*>(bits);
  const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    const uint8_t* m = h.biSize >= 52 ? reinterpret_cast<const uint8_t*>(info) + 40 : table;
    std::memcpy(v->masks, m, sizeof(v->masks));
    v->bitfields = true;
    for (int i = 0; i < 3; ++i) {
      if (v->masks[i] == 0) return false;
      v->shifts[i] = LowestBit(v->masks[i]);
      v->widths[i] = BitCount(v->masks[i]);
    }
  } else if (bpp == 16) {
    v->bitfields = true;  // 5-5-5
    const uint32_t m[3] = {0x7C00, 0x03E0, 0x001F};
    for (int i = 0; i < 3; ++i) {
      v->masks[i] = m[i];
      v->shifts[i] = LowestBit(m[i]);
      v->widths[i] = 5;
    }
  }
  if (bpp <= 8) {
    int entries = 1 << bpp;
    if (h.biClrUsed != 0 && h.biClrUsed < static_cast<DWORD>(entries)) entries = static_cast<int>(h.biClrUsed);
    v->paletteSize = entries;
    if (usage == DIB_PAL_COLORS) {
      // Indexes into the DC's palette, which is the default one: read them as grey levels.
      const WORD* idx = reinterpret_cast<const WORD*>(table);
      for (int i = 0; i < entries; ++i) {
        uint32_t g = static_cast<uint32_t>(idx[i] & 0xFF);
        v->palette[i] = (g << 16) | (g << 8) | g;
      }
    } else {
      const RGBQUAD* q = reinterpret_cast<const RGBQUAD*>(table);
      for (int i = 0; i < entries; ++i)
        v->palette[i] = (static_cast<uint32_t>(q[i].rgbRed) << 16) | (q[i].rgbGreen << 8) | q[i].rgbBlue;
    }
  }
  return true;
}

uint32_t Channel(uint32_t value, const DibView& v, int i) {
  uint32_t c = (value & v.masks[i]) >> v.shifts[i];
  int w = v.widths[i];
  if (w >= 8) return c >> (w - 8);
  return (c << (8 - w)) | (c >> (2 * w - 8 > 0 ? 2 * w - 8 : 0));
}

// Decodes columns [x0, x1) of stored row `row` into out (0x00RRGGBB, or 0xAARRGGBB with keepAlpha).
void DecodeRow(const DibView& v, int row, int x0, int x1, uint32_t* out, bool keepAlpha) {
  const uint8_t* s = v.bits + v.stride * static_cast<size_t>(row);
  auto index = [&](int i) -> uint32_t {
    return i < v.paletteSize ? v.palette[i] : 0u;
  };
  switch (v.bpp) {
    case 1:
      for (int x = x0; x < x1; ++x) *out++ = index((s[x >> 3] >> (7 - (x & 7))) & 1);
      break;
    case 4:
      for (int x = x0; x < x1; ++x) *out++ = index((x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4));
      break;
    case 8:
      for (int x = x0; x < x1; ++x) *out++ = index(s[x]);
      break;
    case 16:
      for (int x = x0; x < x1; ++x) {
        uint32_t w = static_cast<uint32_t>(s[2 * x]) | (static_cast<uint32_t>(s[2 * x + 1]) << 8);
        *out++ = (Channel(w, v, 0) << 16) | (Channel(w, v, 1) << 8) | Channel(w, v, 2);
      }
      break;
    case 24:
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = s + 3 * x;
        *out++ = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
      }
      break;
    case 32:
      for (int x = x0; x < x1; ++x) {
        uint32_t w;
        std::memcpy(&w, s + 4 * x, 4);
        if (v.bitfields) w = (Channel(w, v, 0) << 16) | (Channel(w, v, 1) << 8) | Channel(w, v, 2);
        else if (!keepAlpha) w &= 0x00FFFFFF;
        *out++ = w;
      }
      break;
    default: break;
  }
}

// Stored row of top-down image row r.
inline int StoredRow(const DibView& v, int r) { return v.bottomUp ? v.height - 1 - r : r; }

// Four destination pixels of a 24-bit row whose sources lie within 16 bytes of `base`: one
// unaligned load and one byte shuffle make them (the shuffle's top bytes are zero). `base`
// is -1 for a group that does not fit, or whose load would pass the end of the row.
struct Quad {
  int base;
  uint8_t mask[16];
};

// The groups of four of the columns off[0..n), in order.
std::vector<Quad> QuadsOf(const int* off, int n, int stride) {
  std::vector<Quad> quads(static_cast<size_t>(n / 4));
  for (size_t g = 0; g < quads.size(); ++g) {
    const int* o = off + 4 * g;
    const int lo = std::min({o[0], o[1], o[2], o[3]}), hi = std::max({o[0], o[1], o[2], o[3]});
    Quad& q = quads[g];
    q.base = (hi + 3 - lo <= 16 && lo + 16 <= stride) ? lo : -1;
    for (int j = 0; j < 4; ++j) {
      for (int b = 0; b < 3; ++b) q.mask[4 * j + b] = static_cast<uint8_t>(o[j] - lo + b);
      q.mask[4 * j + 3] = 0x80;
    }
  }
  return quads;
}

#ifdef WELCOME_GDI_SSSE3
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}

// One row of 24-bit sources through the groups of four; the columns past the last whole
// group, and the groups that do not fit, one by one.
__attribute__((target("ssse3"))) void Row24Quads(const uint8_t* s, uint32_t* d, const int* off, int n,
                                                 const Quad* quads, int wordLimit) {
  const int groups = n / 4;
  for (int g = 0; g < groups; ++g) {
    const Quad& q = quads[g];
    if (q.base >= 0) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q.base));
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q.mask));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * g), _mm_shuffle_epi8(v, m));
      continue;
    }
    for (int i = 4 * g; i < 4 * g + 4; ++i) {
      const uint8_t* p = s + off[i];
      if (off[i] <= wordLimit) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        d[i] = w & 0x00FFFFFF;
      } else {
        d[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
      }
    }
  }
  for (int i = 4 * groups; i < n; ++i) {
    const uint8_t* p = s + off[i];
    d[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
  }
}
#endif

// The fast SRCCOPY path for 24- and 32-bit DIBs onto colour targets: a column table of
// byte offsets, one row address per row, repeated source rows copied from the row above.
void FastDibCopy(Dc& dc, const Target& dt, const RECT& D, const DibView& v, const RECT& S, bool mx, bool my) {
  const int dw = D.right - D.left, dh = D.bottom - D.top;
  const int sw = S.right - S.left, sh = S.bottom - S.top;
  RECT vis = ClipOf(dc).Bounds();
  vis.left = std::max<LONG>({vis.left, D.left, 0});
  vis.top = std::max<LONG>({vis.top, D.top, 0});
  vis.right = std::min<LONG>({vis.right, D.right, dt.width});
  vis.bottom = std::min<LONG>({vis.bottom, D.bottom, dt.height});
  if (vis.left >= vis.right || vis.top >= vis.bottom) return;
  const int bytesPerPixel = v.bpp / 8;
  const int visW = vis.right - vis.left, visH = vis.bottom - vis.top;
  std::vector<int64_t> steps(static_cast<size_t>(std::max(visW, visH)));
  NearestSteps(vis.left - D.left, visW, dw, sw, mx, steps.data());
  std::vector<int> offsets(static_cast<size_t>(visW));
  int validFrom = vis.right, validTo = vis.left;  // the mapping is monotonic: valid columns are contiguous
  for (int k = 0; k < visW; ++k) {
    int64_t sx = S.left + steps[static_cast<size_t>(k)];
    bool ok = sx >= 0 && sx < v.width;
    offsets[static_cast<size_t>(k)] = ok ? static_cast<int>(sx) * bytesPerPixel : 0;
    if (ok) {
      validFrom = std::min(validFrom, vis.left + k);
      validTo = std::max(validTo, vis.left + k + 1);
    }
  }
  if (validFrom >= validTo) return;
  NearestSteps(vis.top - D.top, visH, dh, sh, my, steps.data());
  std::vector<const uint8_t*> rows(static_cast<size_t>(visH));
  for (int k = 0; k < visH; ++k) {
    int64_t sy = S.top + steps[static_cast<size_t>(k)];
    rows[static_cast<size_t>(k)] =
        (sy >= 0 && sy < v.height) ? v.bits + v.stride * static_cast<size_t>(StoredRow(v, static_cast<int>(sy)))
                                   : nullptr;
  }
  // 24-bit pixels are read as one 32-bit word where the word stays inside the row.
  const int wordLimit = static_cast<int>(v.stride) - 4;
  ForEachClipped(dc, dt, vis, [&](const RECT& c) {
    const int x0 = std::max<int>(c.left, validFrom), x1 = std::min<int>(c.right, validTo);
    if (x0 >= x1) return;
    const int* off = offsets.data() + (x0 - vis.left);
    const int n = x1 - x0;
#ifdef WELCOME_GDI_SSSE3
    const bool quadsUsed = bytesPerPixel == 3 && n >= 4 && HasSsse3();
    const std::vector<Quad> quads = quadsUsed ? QuadsOf(off, n, static_cast<int>(v.stride)) : std::vector<Quad>();
#endif
    const uint8_t* previousSrc = nullptr;
    const uint32_t* previousDst = nullptr;
    for (int y = c.top; y < c.bottom; ++y) {
      const uint8_t* s = rows[static_cast<size_t>(y - vis.top)];
      if (s == nullptr) continue;
      uint32_t* d = dt.row(y) + x0;
      if (s == previousSrc) {
        std::memcpy(d, previousDst, static_cast<size_t>(n) * 4);
#ifdef WELCOME_GDI_SSSE3
      } else if (quadsUsed) {
        Row24Quads(s, d, off, n, quads.data(), wordLimit);
#endif
      } else if (bytesPerPixel == 3) {
        int i = 0;
        for (; i < n && off[i] <= wordLimit; ++i) {
          uint32_t w;
          std::memcpy(&w, s + off[i], 4);
          d[i] = w & 0x00FFFFFF;
        }
        for (; i < n; ++i) {
          const uint8_t* p = s + off[i];
          d[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
        }
      } else {
        for (int i = 0; i < n; ++i) {
          uint32_t w;
          std::memcpy(&w, s + off[i], 4);
          d[i] = w & 0x00FFFFFF;
        }
      }
      previousSrc = s;
      previousDst = d;
    }
  });
}

// Draws the DIB's source rectangle (DIB coordinates: for bottom-up DIBs ySrc counts from
// the bottom edge) onto the destination rectangle (logical).
void DrawDib(Dc& dc, int xDest, int yDest, int dw, int dh, int xSrc, int ySrc, int sw, int sh, const DibView& v,
             DWORD rop) {
  Target dt = TargetOf(dc);
  if (!dt.valid() || dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  bool mx = (dw < 0) != (sw < 0), my = (dh < 0) != (sh < 0);
  RECT d = ToDeviceRect(Normalized(ExtentRect(xDest, yDest, dw, dh)), DeviceOffset(dc));
  RECT s = Normalized(ExtentRect(xSrc, ySrc, sw, sh));
  // To top-down rows of the image.
  if (v.bottomUp) s = RECT{s.left, v.height - s.bottom, s.right, v.height - s.top};
  if (rop == SRCCOPY && !dt.mono && v.bpp >= 24 && !v.bitfields) {
    FastDibCopy(dc, dt, d, v, s, mx, my);
    return;
  }
  // Everything else: decode the part of the source that exists, then the common kernel.
  RECT have{std::max<LONG>(s.left, 0), std::max<LONG>(s.top, 0), std::min<LONG>(s.right, v.width),
            std::min<LONG>(s.bottom, v.height)};
  if (have.left >= have.right || have.top >= have.bottom) return;
  Target st;
  std::vector<uint32_t> buffer(static_cast<size_t>(have.right - have.left) * (have.bottom - have.top));
  st.px = buffer.data();
  st.width = have.right - have.left;
  st.height = have.bottom - have.top;
  st.stride = st.width;
  for (int r = have.top; r < have.bottom; ++r) {
    uint32_t* row = st.row(r - have.top);
    DecodeRow(v, StoredRow(v, r), have.left, have.right, row, false);
    if (dt.mono)
      for (int x = 0; x < st.width; ++x) row[x] = MonoOf(row[x]);
  }
  RECT local{s.left - have.left, s.top - have.top, s.right - have.left, s.bottom - have.top};
  BlitParams p = ParamsFor(dc, dt, nullptr, st, rop);
  p.conversion = Conversion::None;
  StretchKernel(dc, dt, d, st, local, mx, my, p);
}

// A bitmap compatible with the DC: monochrome for a memory DC holding a monochrome bitmap.
bool CompatibleIsMono(HDC hdc) {
  Dc* dc = Lookup<Dc>(hdc);
  if (dc == nullptr || dc->dcKind != DcKind::Memory) return false;
  Bitmap* b = Lookup<Bitmap>(dc->st.bitmap);
  return b != nullptr && b->mono;
}

}  // namespace
}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  return NoThrow<HBITMAP>(nullptr, [&]() -> HBITMAP {
    if (width < 0 || height < 0 || planes != 1 || bitCount > 32) return nullptr;
    if (width == 0 || height == 0) return NewBitmap(1, 1, true, nullptr);
    Bitmap* b = nullptr;
    HBITMAP h = NewBitmap(width, height, bitCount == 1, &b);
    if (h == nullptr || bits == nullptr) return h;
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    // Rows of CreateBitmap's bits are padded to 16 bits.
    const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const uint8_t* s = src + rowBytes * static_cast<size_t>(y);
      uint32_t* d = b->px.data() + static_cast<size_t>(y) * width;
      if (bitCount == 1) {
        for (int x = 0; x < width; ++x) d[x] = ((s[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00FFFFFF : 0;
      } else if (bitCount == 32) {
        for (int x = 0; x < width; ++x) {
          std::memcpy(&d[x], s + 4 * x, 4);
          if (d[x] >> 24) b->hasAlpha = true;
        }
      } else if (bitCount == 24) {
        for (int x = 0; x < width; ++x)
          d[x] = static_cast<uint32_t>(s[3 * x]) | (s[3 * x + 1] << 8) | (static_cast<uint32_t>(s[3 * x + 2]) << 16);
      }
    }
    return h;
  });
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  return NoThrow<HBITMAP>(nullptr, [&]() -> HBITMAP {
    if (hdc != nullptr && Lookup<Dc>(hdc) == nullptr) return nullptr;
    if (width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return NewBitmap(1, 1, true, nullptr);
    return NewBitmap(width, height, CompatibleIsMono(hdc), nullptr);
  });
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  return NoThrow<HBITMAP>(nullptr, [&]() -> HBITMAP {
    if (header == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
    if (hdc != nullptr && Lookup<Dc>(hdc) == nullptr) return nullptr;
    int width = header->biWidth;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) return nullptr;
    DibView v;
    bool initialise = (init & CBM_INIT) != 0;
    if (initialise && !ParseDib(info, usage, bits, &v)) return nullptr;
    Bitmap* b = nullptr;
    HBITMAP h = NewBitmap(width, height, CompatibleIsMono(hdc), &b);
    if (h == nullptr || !initialise) return h;
    int w = std::min(width, v.width), rows = std::min(height, v.height);
    // Only 32-bit pixels without masks bring an alpha byte.
    const bool alpha = !b->mono && v.bpp == 32 && !v.bitfields;
    for (int r = 0; r < rows; ++r) {
      uint32_t* d = b->px.data() + static_cast<size_t>(r) * width;
      DecodeRow(v, StoredRow(v, r), 0, w, d, !b->mono);
      if (b->mono) {
        for (int x = 0; x < w; ++x) d[x] = MonoOf(d[x]);
      } else if (alpha) {
        for (int x = 0; x < w && !b->hasAlpha; ++x) b->hasAlpha = (d[x] >> 24) != 0;
      }
    }
    return h;
  });
}

int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  return NoThrow<int>(0, [&]() -> int {
    Bitmap* b = Lookup<Bitmap>(bitmap);
    if (Lookup<Dc>(hdc) == nullptr || b == nullptr || info == nullptr) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (bits == nullptr && h.biBitCount == 0) {
      // Describe the bitmap itself.
      h.biWidth = b->width;
      h.biHeight = b->height;
      h.biPlanes = 1;
      h.biBitCount = b->mono ? 1 : 32;
      h.biCompression = BI_RGB;
      h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(b->width) * h.biBitCount + 31) / 32) * 4 * b->height);
      h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
      h.biClrUsed = h.biClrImportant = 0;
      return 1;
    }
    const int bpp = h.biBitCount;
    if ((bpp != 1 && bpp != 24 && bpp != 32) || h.biCompression != BI_RGB) return 0;
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide)
      return 0;
    const size_t stride = ((static_cast<size_t>(h.biWidth) * bpp + 31) / 32) * 4;
    const int dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(stride * dibHeight);
    if (bpp == 1) {
      info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
      RGBQUAD* table = info->bmiColors;
      table[1] = RGBQUAD{255, 255, 255, 0};
    }
    if (bits == nullptr) return 1;
    if (start >= static_cast<UINT>(b->height)) return 0;
    const UINT end =
        std::min<UINT>(static_cast<UINT>(b->height), start + std::min<UINT>(lines, static_cast<UINT>(b->height)));
    if (end <= start) return 0;
    const bool bottomUp = h.biHeight > 0;
    const int w = std::min(h.biWidth, b->width);
    uint8_t* out = static_cast<uint8_t*>(bits);
    for (UINT k = start; k < end; ++k) {
      int row = bottomUp ? b->height - 1 - static_cast<int>(k) : static_cast<int>(k);
      const uint32_t* s = b->px.data() + static_cast<size_t>(row) * b->width;
      uint8_t* d = out + stride * (k - start);
      // The pixels, then zeros to the end of the row.
      size_t used = 0;
      if (bpp == 32) {
        for (int x = 0; x < w; ++x) {
          uint32_t p = s[x] & 0x00FFFFFF;
          std::memcpy(d + 4 * x, &p, 4);
        }
        used = 4 * static_cast<size_t>(w);
      } else if (bpp == 24) {
        for (int x = 0; x < w; ++x) {
          d[3 * x] = static_cast<uint8_t>(s[x]);
          d[3 * x + 1] = static_cast<uint8_t>(s[x] >> 8);
          d[3 * x + 2] = static_cast<uint8_t>(s[x] >> 16);
        }
        used = 3 * static_cast<size_t>(w);
      } else {
        std::memset(d, 0, stride);
        for (int x = 0; x < w; ++x)
          if (MonoOf(s[x] & 0x00FFFFFF) != 0) d[x >> 3] = static_cast<uint8_t>(d[x >> 3] | (0x80 >> (x & 7)));
        used = stride;
      }
      if (used < stride) std::memset(d + used, 0, stride - used);
    }
    return static_cast<int>(end - start);
  });
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse) {
  return NoThrow<int>(0, [&]() -> int {
    Dc* dc = Lookup<Dc>(hdc);
    DibView v;
    if (dc == nullptr || !ParseDib(info, colorUse, bits, &v)) return 0;
    if (w > static_cast<DWORD>(kMaxDibSide) || h > static_cast<DWORD>(kMaxDibSide)) return 0;
    if (startScan >= static_cast<UINT>(v.height) || lines == 0) return 0;
    // The buffer holds `lines` scan lines starting at startScan: a DIB of that height.
    const int available = std::min<int>(static_cast<int>(lines), v.height - static_cast<int>(startScan));
    DibView part = v;
    part.height = available;
    if (w > 0 && h > 0)
      DrawDib(*dc, xDest, yDest, static_cast<int>(w), static_cast<int>(h), xSrc, ySrc - static_cast<int>(startScan),
              static_cast<int>(w), static_cast<int>(h), part, SRCCOPY);
    return available;
  });
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                         int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                         DWORD rop) {
  return NoThrow<int>(0, [&]() -> int {
    Dc* dc = Lookup<Dc>(hdc);
    DibView v;
    if (dc == nullptr || !ParseDib(info, usage, bits, &v)) return 0;
    const int limit = 1 << 24;
    if (std::abs(destWidth) > limit || std::abs(destHeight) > limit || std::abs(srcWidth) > kMaxDibSide * 2 ||
        std::abs(srcHeight) > kMaxDibSide * 2)
      return 0;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    DrawDib(*dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, v, rop);
    return std::abs(srcHeight);
  });
}
