// CDibRGB24::CopyRegion: the scaled copy of an inclusive rectangle of this image into one of
// another image, by nearest neighbour (enlarging, or when asked) or by averaging (reducing).
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "DibAlloc.h"
#include "DibKernels.h"
#include "DibRGB24.h"

using dib_internal::AllocArray;
using dib_internal::FreeBlock;

namespace {

// Most source rows one band of 16-bit column sums may hold: 257 x 255 = 65535.
constexpr int64_t kMaxRowsPerBand = 257;

int Width(const RECT& r) { return r.right - r.left + 1; }
int Height(const RECT& r) { return r.bottom - r.top + 1; }

// The rectangle clipped in place to (0, 0, width - 1, height - 1); each side on its own.
void ClipInclusive(RECT& r, int width, int height) {
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > width - 1) r.right = width - 1;
  if (r.bottom > height - 1) r.bottom = height - 1;
}

bool IsEmptyInclusive(const RECT& r) {
  return static_cast<int64_t>(r.right) - r.left < 0 || static_cast<int64_t>(r.bottom) - r.top < 0;
}

// The clipped rectangle the caller asked for (written back), or the image's bounds for null.
RECT ClippedOrBounds(RECT* asked, int width, int height) {
  if (!asked) return RECT{0, 0, width - 1, height - 1};
  ClipInclusive(*asked, width, height);
  return *asked;
}

// Index `of` of `count` mapped onto `span` indexes from `first`: first + span x of / count,
// in 64 bits so that large images cannot overflow the product.
int MapIndex(int first, int span, int of, int count) {
  return first + static_cast<int>(static_cast<int64_t>(span) * of / count);
}

}  // namespace

void CDibRGB24::CopyRegion(CDib* pDest, RECT* pSrcRect, RECT* pDestRect, int reserved, BOOL bNearest) {
  (void)reserved;
  if (!pDest) return;
  const RECT src = ClippedOrBounds(pSrcRect, GetWidth(), GetHeight());
  const RECT dest = ClippedOrBounds(pDestRect, pDest->GetWidth(), pDest->GetHeight());
  if (IsEmptyInclusive(src) || IsEmptyInclusive(dest)) return;
  const int sw = Width(src), sh = Height(src), dw = Width(dest), dh = Height(dest);

  RECT s = src, d = dest;
  if ((sw == dw && sh == dh) || bNearest || sw < dw || sh < dh) {
    if (pDest->GetBitCount() == 24) {
      CopyNearestTo24(pDest, &s, &d);
    } else if (pDest->GetBitCount() == 32) {
      CopyNearestTo32(pDest, &s, &d);
    }
    return;
  }

  // Averaging: into a temporary image of the destination's size, then one to one.
  void* memory = dib_internal::AllocBlock(sizeof(CDibRGB24));
  if (!memory) return;
  CDibRGB24* pTemp = ::new (memory) CDibRGB24;
  if (pTemp->Create(dw, dh) && ReduceInto(&s, pTemp)) {
    RECT whole = {0, 0, dw - 1, dh - 1};
    pTemp->CopyRegion(pDest, &whole, &d, 0, FALSE);
  }
  CDib* pBase = pTemp;
  pBase->~CDib();
  FreeBlock(memory);
}

void CDibRGB24::CopyNearestTo24(CDib* pDest, RECT* pSrcRect, RECT* pDestRect) {
  if (!pDest) return;
  CopyNearest<3>(pDest, *pSrcRect, *pDestRect);
}

void CDibRGB24::CopyNearestTo32(CDib* pDest, RECT* pSrcRect, RECT* pDestRect) {
  if (!pDest) return;
  CopyNearest<4>(pDest, *pSrcRect, *pDestRect);
}

template <int kDestBytes>
void CDibRGB24::CopyNearest(CDib* pDest, const RECT& src, const RECT& dest) {
  const int sw = Width(src), sh = Height(src), dw = Width(dest), dh = Height(dest);
  int32_t* steps = AllocArray<int32_t>(static_cast<std::size_t>(dw));
  if (!steps) return;
  for (int n = 1, previous = src.left; n < dw; ++n) {
    const int column = MapIndex(src.left, sw, n, dw);
    steps[n - 1] = 3 * (column - previous);
    previous = column;
  }
  const std::size_t destRowBytes = static_cast<std::size_t>(kDestBytes) * dw;
  int previousSrcRow = INT_MIN;
  const BYTE* previousDest = nullptr;
  // The source row of each destination row, computed one row ahead so that the next row
  // can come into the caches while this one is copied.
  int srcRow = src.top;
  for (int j = dest.top; j <= dest.bottom; ++j) {
    const int nextRow = j < dest.bottom ? MapIndex(src.top, sh, j + 1 - dest.top, dh) : srcRow;
    BYTE* d = pDest->GetRowAddress(j);
    const BYTE* s = srcRow != previousSrcRow ? GetRowAddress(srcRow) : nullptr;
    if (d && srcRow == previousSrcRow) {
      // Consecutive destination rows from the same source row: the row made just before.
      std::memcpy(d + kDestBytes * dest.left, previousDest, destRowBytes);
      previousDest = d + kDestBytes * dest.left;
    } else if (d && s) {
      d += kDestBytes * dest.left;
      s += 3 * src.left;
      // A source pixel is read as 4 bytes: past the last pixel of a row lie the padding, the
      // next stored row or the 4 spare bytes at the end of the block.
      if (sw == dw) {
        if (kDestBytes == 3) {
          std::memmove(d, s, destRowBytes);
        } else {
          dib_internal::ExpandRow32(d, s, dw);
        }
      } else {
        const BYTE* next = nextRow != srcRow ? GetRowAddress(nextRow) : nullptr;
        const std::ptrdiff_t prefetch = next ? next + 3 * src.left - s : 0;
        if (kDestBytes == 3) {
          dib_internal::NearestRow24(d, s, steps, dw, prefetch);
        } else {
          dib_internal::NearestRow32(d, s, steps, dw, prefetch);
        }
      }
      previousSrcRow = srcRow;
      previousDest = d;
    }
    srcRow = nextRow;
  }
  FreeBlock(steps);
}

BOOL CDibRGB24::ReduceInto(RECT* pSrcRect, CDibRGB24* pTarget) {
  const RECT& src = *pSrcRect;
  const int sw = Width(src), sh = Height(src);
  const int tw = pTarget->GetWidth(), th = pTarget->GetHeight();
  if (sw == 2 * static_cast<int64_t>(tw) && sh == 2 * static_cast<int64_t>(th)) {
    Halve(src, pTarget);
    return TRUE;
  }
  const int64_t maxRows = (static_cast<int64_t>(sh) + th - 1) / th;
  const int64_t maxColumns = (static_cast<int64_t>(sw) + tw - 1) / tw;
  if (maxRows <= kMaxRowsPerBand && maxRows * maxColumns <= dib_internal::Reciprocal::kMaxDivisor)
    return ReduceInBands(src, pTarget);
  return ReduceByColumns(src, pTarget);
}

// Exact halving in both directions: each target pixel averages 2 x 2 source pixels.
void CDibRGB24::Halve(const RECT& src, CDibRGB24* pTarget) {
  const int tw = pTarget->GetWidth(), th = pTarget->GetHeight();
  for (int e = 0; e < th; ++e) {
    const BYTE* a = GetRowAddress(src.top + 2 * e) + 3 * src.left;
    const BYTE* b = GetRowAddress(src.top + 2 * e + 1) + 3 * src.left;
    dib_internal::HalveRows(pTarget->GetRowAddress(e), a, b, tw);
  }
}

namespace {

// Target row from the column sums of one band: each target pixel adds up the sums of its
// columns and divides by its count of source pixels.
void WriteBand(BYTE* out, const uint16_t* acc, const int32_t* groupEnd, int tw, int narrow, int rows) {
  const dib_internal::Reciprocal forNarrow(static_cast<uint32_t>(narrow * rows));
  const dib_internal::Reciprocal forWide(static_cast<uint32_t>((narrow + 1) * rows));
  for (int k = 0, c = 0; k < tw; ++k, out += 3) {
    const int end = groupEnd[k];
    const dib_internal::Reciprocal& r = end - c == narrow ? forNarrow : forWide;
    uint32_t blue = 0, green = 0, red = 0;
    for (; c < end; ++c, acc += 3) {
      blue += acc[0];
      green += acc[1];
      red += acc[2];
    }
    out[0] = static_cast<BYTE>(r.Divide(blue));
    out[1] = static_cast<BYTE>(r.Divide(green));
    out[2] = static_cast<BYTE>(r.Divide(red));
  }
}

}  // namespace

// The usual reduction: the rows of one target row (a band) are summed column by column in
// 16-bit lanes, then each target pixel adds up its columns of the band and divides by the
// count through an exact reciprocal.
BOOL CDibRGB24::ReduceInBands(const RECT& src, CDibRGB24* pTarget) {
  const int sw = Width(src), sh = Height(src);
  const int tw = pTarget->GetWidth(), th = pTarget->GetHeight();
  const std::size_t accCount = 3 * static_cast<std::size_t>(sw);
  uint16_t* acc = AllocArray<uint16_t>(accCount);
  int32_t* groupEnd = acc ? AllocArray<int32_t>(static_cast<std::size_t>(tw)) : nullptr;
  if (!groupEnd) {
    FreeBlock(acc);
    return FALSE;
  }
  // Target column k takes the source columns c with tw x c / sw = k: [groupEnd[k - 1], groupEnd[k]).
  for (int c = 0, k = 0; c < sw; ++c) {
    const int kc = MapIndex(0, tw, c, sw);
    for (; k < kc; ++k) groupEnd[k] = c;
    if (c == sw - 1)
      for (; k < tw; ++k) groupEnd[k] = sw;
  }
  const int narrow = sw / tw;  // every column group has narrow or narrow + 1 columns

  // Band e: the rows up to and including the first row y with th x (y - top + 1) / sh != e.
  for (int e = 0, y = src.top; e < th; ++e) {
    int last = y;
    while (MapIndex(0, th, last - src.top + 1, sh) == e) ++last;
    const int rowsInBand = last - y + 1;
    for (bool first = true; y <= last; first = false) {
      const BYTE* a = GetRowAddress(y) + 3 * src.left;
      const BYTE* b = y < last ? GetRowAddress(y + 1) + 3 * src.left : nullptr;
      dib_internal::AccumulateRows(acc, a, b, accCount, first);
      y += b ? 2 : 1;
    }
    WriteBand(pTarget->GetRowAddress(e), acc, groupEnd, tw, narrow, rowsInBand);
  }
  FreeBlock(groupEnd);
  FreeBlock(acc);
  return TRUE;
}

// Any factor, however large: one row of 64-bit sums and 32-bit counts over the target's
// width, each source pixel added into the sums of its target column.
BOOL CDibRGB24::ReduceByColumns(const RECT& src, CDibRGB24* pTarget) {
  const int sw = Width(src), sh = Height(src);
  const int tw = pTarget->GetWidth(), th = pTarget->GetHeight();
  uint64_t* sums = AllocArray<uint64_t>(3 * static_cast<std::size_t>(tw));
  uint32_t* counts = sums ? AllocArray<uint32_t>(static_cast<std::size_t>(tw)) : nullptr;
  int32_t* columnOf = counts ? AllocArray<int32_t>(static_cast<std::size_t>(sw)) : nullptr;
  if (!columnOf) {
    FreeBlock(counts);
    FreeBlock(sums);
    return FALSE;
  }
  std::memset(sums, 0, 3 * sizeof(uint64_t) * tw);
  std::memset(counts, 0, sizeof(uint32_t) * tw);
  for (int c = 0; c < sw; ++c) columnOf[c] = MapIndex(0, tw, c, sw);
  int e = 0;
  for (int y = src.top; y <= src.bottom; ++y) {
    const BYTE* s = GetRowAddress(y) + 3 * src.left;
    for (int c = 0; c < sw; ++c, s += 3) {
      uint64_t* sum = sums + 3 * columnOf[c];
      sum[0] += s[0];
      sum[1] += s[1];
      sum[2] += s[2];
      ++counts[columnOf[c]];
    }
    const int f = MapIndex(0, th, y - src.top + 1, sh);
    if (f != e) {
      BYTE* out = pTarget->GetRowAddress(e);
      for (int k = 0; k < tw; ++k, out += 3) {
        for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<BYTE>(sums[3 * k + ch] / counts[k]);
      }
      std::memset(sums, 0, 3 * sizeof(uint64_t) * tw);
      std::memset(counts, 0, sizeof(uint32_t) * tw);
    }
    e = f;
  }
  FreeBlock(columnOf);
  FreeBlock(sums);
  FreeBlock(counts);
  return TRUE;
}
