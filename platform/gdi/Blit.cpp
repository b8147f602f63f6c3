// BitBlt and StretchBlt between surface and memory DCs, with the monochrome <-> colour
// conversions, through one nearest-neighbour kernel.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi/Blit.h"

namespace gdi {
namespace detail {

namespace {

template <Conversion C>
inline uint32_t Convert(uint32_t s, const BlitParams& p) {
  if constexpr (C == Conversion::None) {
    return s & 0x00FFFFFF;
  } else if constexpr (C == Conversion::MonoToColor) {
    return (s & 0x00FFFFFF) == 0 ? p.fg : p.bg;
  } else {
    return (s & 0x00FFFFFF) == p.srcBk ? 0x00FFFFFF : 0;
  }
}

template <Conversion C>
void Rows(const Target& dt, const RECT& r, const Target& st, const int* colMap, const int* rowMap,
          const BlitParams& p) {
  const uint8_t code = static_cast<uint8_t>(p.rop >> 16);
  const int w = r.right - r.left;
  const int* cols = colMap + (r.left - p.mapLeft);
  uint32_t* previous = nullptr;
  int previousRow = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    int sy = rowMap[y - p.mapTop];
    if (sy < 0) continue;
    uint32_t* d = dt.row(y) + r.left;
    if (code == 0xCC && previous != nullptr && sy == previousRow) {
      std::copy(previous, previous + w, d);  // the same source row again
      previous = d;
      continue;
    }
    const uint32_t* s = st.row(sy);
    if (code == 0xCC) {
      if (C == Conversion::None && p.identityCols) {
        const uint32_t* from = s + cols[0];
        if (p.keepsTopByte) {
          std::copy(from, from + w, d);
        } else {
          for (int x = 0; x < w; ++x) d[x] = from[x] & 0x00FFFFFF;
        }
      } else {
        for (int x = 0; x < w; ++x) {
          int sx = cols[x];
          if (sx >= 0) d[x] = Convert<C>(s[sx], p);
        }
      }
      previous = d;
      previousRow = sy;
    } else {
      for (int x = 0; x < w; ++x) {
        int sx = cols[x];
        if (sx >= 0) d[x] = Rop3(code, p.pattern, Convert<C>(s[sx], p), d[x]) & 0x00FFFFFF;
      }
    }
  }
}

// Source index for each destination step, -1 outside the source target.
void BuildMap(std::vector<int>& map, int dstStart, int from, int to, int dstExtent, int srcStart, int srcExtent,
              bool mirror, int srcLimit) {
  const int n = std::max(0, to - from);
  std::vector<int64_t> steps(static_cast<size_t>(n));
  NearestSteps(from - dstStart, n, dstExtent, srcExtent, mirror, steps.data());
  map.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    int64_t s = srcStart + steps[static_cast<size_t>(k)];
    map[static_cast<size_t>(k)] = (s < 0 || s >= srcLimit) ? -1 : static_cast<int>(s);
  }
}

// BitBlt's case: no scaling. Rows of the source copied (or combined) straight across.
template <Conversion C>
void Unscaled(const Target& dt, const RECT& r, const Target& st, int dx, int dy, const BlitParams& p) {
  const uint8_t code = static_cast<uint8_t>(p.rop >> 16);
  const int w = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* s = st.row(y + dy) + (r.left + dx);
    uint32_t* d = dt.row(y) + r.left;
    if (code == 0xCC) {
      if (C == Conversion::None && p.keepsTopByte) std::memcpy(d, s, static_cast<size_t>(w) * 4);
      else
        for (int x = 0; x < w; ++x) d[x] = Convert<C>(s[x], p);
    } else {
      for (int x = 0; x < w; ++x) d[x] = Rop3(code, p.pattern, Convert<C>(s[x], p), d[x]) & 0x00FFFFFF;
    }
  }
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void NearestSteps(int64_t first, int count, int dstExtent, int srcExtent, bool mirror, int64_t* out) {
  if (count <= 0) return;
  if (mirror) {
    // i runs down from dstExtent - 1 - first.
    int64_t i = dstExtent - 1 - first;
    int64_t q = i * srcExtent / dstExtent, rem = i * srcExtent - q * dstExtent;
    for (int k = 0; k < count; ++k) {
      out[k] = q;
      rem -= srcExtent;
      while (rem < 0) {
        rem += dstExtent;
        --q;
      }
    }
    return;
  }
  int64_t q = first * srcExtent / dstExtent, rem = first * srcExtent - q * dstExtent;
  if (rem < 0) {  // floor for a negative first step
    rem += dstExtent;
    --q;
  }
  for (int k = 0; k < count; ++k) {
    out[k] = q;
    rem += srcExtent;
    while (rem >= dstExtent) {
      rem -= dstExtent;
      ++q;
    }
  }
}

void StretchKernel(Dc& dst, const Target& dt, const RECT& dstDev, const Target& st, const RECT& srcRect,
                   bool mirrorX, bool mirrorY, BlitParams p) {
  const int dw = dstDev.right - dstDev.left, dh = dstDev.bottom - dstDev.top;
  const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !dt.valid() || !st.valid()) return;
  // The tables cover only the visible part of the destination.
  RECT vis = ClipOf(dst).Bounds();
  vis.left = std::max<LONG>({vis.left, dstDev.left, 0});
  vis.top = std::max<LONG>({vis.top, dstDev.top, 0});
  vis.right = std::min<LONG>({vis.right, dstDev.right, dt.width});
  vis.bottom = std::min<LONG>({vis.bottom, dstDev.bottom, dt.height});
  if (vis.left >= vis.right || vis.top >= vis.bottom) return;
  Target src = st;
  std::vector<uint32_t> copy;
  if (st.px == dt.px && Overlap(vis, srcRect)) {
    // Reading and writing the same pixels: take a copy of the source first.
    copy.assign(st.px, st.px + static_cast<size_t>(st.stride) * st.height);
    src.px = copy.data();
  }
  if (sw == dw && sh == dh && !mirrorX && !mirrorY) {
    // No scaling: limit the destination to where the source exists, then copy rows.
    const int dx = srcRect.left - dstDev.left, dy = srcRect.top - dstDev.top;
    vis.left = std::max<LONG>(vis.left, -dx);
    vis.top = std::max<LONG>(vis.top, -dy);
    vis.right = std::min<LONG>(vis.right, st.width - dx);
    vis.bottom = std::min<LONG>(vis.bottom, st.height - dy);
    if (vis.left >= vis.right || vis.top >= vis.bottom) return;
    ForEachClipped(dst, dt, vis, [&](const RECT& r) {
      switch (p.conversion) {
        case Conversion::None: Unscaled<Conversion::None>(dt, r, src, dx, dy, p); break;
        case Conversion::MonoToColor: Unscaled<Conversion::MonoToColor>(dt, r, src, dx, dy, p); break;
        case Conversion::ColorToMono: Unscaled<Conversion::ColorToMono>(dt, r, src, dx, dy, p); break;
      }
    });
    return;
  }
  std::vector<int> cols, rows;
  BuildMap(cols, dstDev.left, vis.left, vis.right, dw, srcRect.left, sw, mirrorX, st.width);
  BuildMap(rows, dstDev.top, vis.top, vis.bottom, dh, srcRect.top, sh, mirrorY, st.height);
  p.mapLeft = vis.left;
  p.mapTop = vis.top;
  p.identityCols = !mirrorX && sw == dw;
  // An identity column map must stay inside the source on every row it is used.
  if (p.identityCols) {
    for (int c : cols)
      if (c < 0) p.identityCols = false;
  }
  ForEachClipped(dst, dt, vis, [&](const RECT& r) {
    switch (p.conversion) {
      case Conversion::None: Rows<Conversion::None>(dt, r, src, cols.data(), rows.data(), p); break;
      case Conversion::MonoToColor: Rows<Conversion::MonoToColor>(dt, r, src, cols.data(), rows.data(), p); break;
      case Conversion::ColorToMono: Rows<Conversion::ColorToMono>(dt, r, src, cols.data(), rows.data(), p); break;
    }
  });
}

BlitParams ParamsFor(Dc& dst, const Target& dt, Dc* srcDc, const Target& st, DWORD rop) {
  BlitParams p;
  p.rop = rop;
  p.keepsTopByte = !st.alpha;
  if (RopUsesPattern(rop)) {
    uint32_t pat = 0;
    if (BrushPixel(dt, dst.st.brush, &pat)) p.pattern = pat;
  }
  if (st.mono && !dt.mono) {
    p.conversion = Conversion::MonoToColor;
    p.fg = PixelOf(dst.st.textColor);
    p.bg = PixelOf(dst.st.bkColor);
  } else if (!st.mono && dt.mono) {
    p.conversion = Conversion::ColorToMono;
    p.srcBk = PixelOf(srcDc != nullptr ? srcDc->st.bkColor : 0xFFFFFF);
  }
  return p;
}

}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

namespace {

BOOL Blit(HDC hdcDst, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, int cx1, int cy1, DWORD rop) {
  Dc* dst = Lookup<Dc>(hdcDst);
  if (dst == nullptr) return FALSE;
  if (!RopUsesSource(rop)) {
    RECT r = Normalized(ExtentRect(x, y, cx, cy));
    FillLogical(*dst, r, dst->st.brush, rop);
    return TRUE;
  }
  Dc* src = Lookup<Dc>(hdcSrc);
  if (src == nullptr) return FALSE;
  if (cx == 0 || cy == 0 || cx1 == 0 || cy1 == 0) return TRUE;
  const int64_t limit = 1 << 24;
  if (std::llabs(cx) > limit || std::llabs(cy) > limit || std::llabs(cx1) > limit || std::llabs(cy1) > limit)
    return FALSE;
  bool mirrorX = (cx < 0) != (cx1 < 0), mirrorY = (cy < 0) != (cy1 < 0);
  RECT d = ToDeviceRect(Normalized(ExtentRect(x, y, cx, cy)), DeviceOffset(*dst));
  RECT s = ToDeviceRect(Normalized(ExtentRect(x1, y1, cx1, cy1)), DeviceOffset(*src));
  Target dt = TargetOf(*dst), st = TargetOf(*src);
  if (!dt.valid() || !st.valid()) return TRUE;
  BlitParams p = ParamsFor(*dst, dt, src, st, rop);
  StretchKernel(*dst, dt, d, st, s, mirrorX, mirrorY, p);
  return TRUE;
}

}  // namespace

BOOL WINAPI BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    return Blit(dst, x, y, cx, cy, src, x1, y1, cx, cy, rop);
  });
}

BOOL WINAPI StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1,
                       DWORD rop) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    return Blit(dst, x, y, cx, cy, src, x1, y1, cx1, cy1, rop);
  });
}
