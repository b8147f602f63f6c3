#include "DibKernels.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define DIB_X86 1
#include <immintrin.h>
#endif

namespace dib_internal {

namespace {

#if DIB_X86
// The SSSE3 kernels are chosen once, at first use, when the processor has the instructions.
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

// ---------------------------------------------------------------------------------------
// Fill: a 48-byte pattern (16 pixels) in three vector stores per step.
// ---------------------------------------------------------------------------------------
void FillPixels(uint8_t* p, std::size_t bytes, uint8_t b, uint8_t g, uint8_t r, bool streaming) {
  alignas(16) uint8_t pattern[64 + 16];
  for (std::size_t i = 0; i < sizeof(pattern); i += 3) {
    pattern[i] = b;
    if (i + 1 < sizeof(pattern)) pattern[i + 1] = g;
    if (i + 2 < sizeof(pattern)) pattern[i + 2] = r;
  }
  std::size_t i = 0;
#if DIB_X86
  if (streaming && bytes >= 256) {
    // Reach a 16-byte boundary, then stream with the pattern shifted to the phase reached.
    std::size_t head = (16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15;
    for (; i < head; ++i) p[i] = pattern[i % 3];
    const uint8_t* phased = pattern + head % 3;
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased + 16));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased + 32));
    for (; i + 48 <= bytes; i += 48) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), v0);
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 16), v1);
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 32), v2);
    }
    _mm_sfence();
  } else {
    const __m128i v0 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i v2 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 32));
    for (; i + 96 <= bytes; i += 96) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), v1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 32), v2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 48), v0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 64), v1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 80), v2);
    }
    for (; i + 48 <= bytes; i += 48) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), v1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 32), v2);
    }
  }
#else
  (void)streaming;
  uint64_t w[3];
  std::memcpy(w, pattern, sizeof(w));
  for (; i + 24 <= bytes; i += 24) std::memcpy(p + i, w, 24);
#endif
  // The tail starts on a pixel when nothing was streamed; otherwise at the phase i % 3.
  for (; i < bytes; ++i) p[i] = pattern[i % 3];
}

// ---------------------------------------------------------------------------------------
// Dark-level floor: a byte-wise maximum with the tables' floors, which is what the tables map.
// ---------------------------------------------------------------------------------------
void ClampPixels(uint8_t* p, std::size_t bytes, const uint8_t* tableBlueRed, const uint8_t* tableGreen) {
  std::size_t i = 0;
#if DIB_X86
  alignas(16) uint8_t floors[48];
  for (int k = 0; k < 48; k += 3) {
    floors[k] = tableBlueRed[0];
    floors[k + 1] = tableGreen[0];
    floors[k + 2] = tableBlueRed[0];
  }
  const __m128i f0 = _mm_load_si128(reinterpret_cast<const __m128i*>(floors));
  const __m128i f1 = _mm_load_si128(reinterpret_cast<const __m128i*>(floors + 16));
  const __m128i f2 = _mm_load_si128(reinterpret_cast<const __m128i*>(floors + 32));
  for (; i + 48 <= bytes; i += 48) {
    __m128i* q = reinterpret_cast<__m128i*>(p + i);
    _mm_storeu_si128(q, _mm_max_epu8(_mm_loadu_si128(q), f0));
    _mm_storeu_si128(q + 1, _mm_max_epu8(_mm_loadu_si128(q + 1), f1));
    _mm_storeu_si128(q + 2, _mm_max_epu8(_mm_loadu_si128(q + 2), f2));
  }
#endif
  for (; i + 3 <= bytes; i += 3) {
    p[i] = tableBlueRed[p[i]];
    p[i + 1] = tableGreen[p[i + 1]];
    p[i + 2] = tableBlueRed[p[i + 2]];
  }
}

// ---------------------------------------------------------------------------------------
// Vertical flip: block copies through the row buffer, a cache-sized piece at a time.
// ---------------------------------------------------------------------------------------
void SwapRows(uint8_t* a, uint8_t* b, std::size_t bytes, uint8_t* buffer, std::size_t bufferBytes) {
  constexpr std::size_t kPiece = 8192;
  const std::size_t piece = bufferBytes < kPiece ? bufferBytes : kPiece;
  for (std::size_t i = 0; i < bytes; i += piece) {
    const std::size_t n = bytes - i < piece ? bytes - i : piece;
    std::memcpy(buffer, a + i, n);
    std::memcpy(a + i, b + i, n);
    std::memcpy(b + i, buffer, n);
  }
}

// ---------------------------------------------------------------------------------------
// Horizontal mirror: 16 pixels (48 bytes, three vectors) from each end reversed by shuffles.
// ---------------------------------------------------------------------------------------
namespace {

void SwapPixel(uint8_t* a, uint8_t* b) {
  uint8_t t0 = a[0], t1 = a[1], t2 = a[2];
  a[0] = b[0];
  a[1] = b[1];
  a[2] = b[2];
  b[0] = t0;
  b[1] = t1;
  b[2] = t2;
}

void MirrorPixels(uint8_t* row, int left, int right) {  // swaps inwards while left < right
  for (; left < right; ++left, --right) SwapPixel(row + 3 * left, row + 3 * right);
}

#if DIB_X86
// masks[o][v]: the bytes of input vector v that land in output vector o of a reversed block of
// 16 pixels (0x80: none).
using MirrorMasks = std::array<std::array<std::array<uint8_t, 16>, 3>, 3>;
constexpr MirrorMasks MakeMirrorMasks() {
  MirrorMasks m{};
  for (int o = 0; o < 3; ++o)
    for (int v = 0; v < 3; ++v)
      for (int j = 0; j < 16; ++j) {
        const int out = 16 * o + j;
        const int in = 3 * (15 - out / 3) + out % 3;
        m[o][v][j] = static_cast<uint8_t>(in / 16 == v ? in % 16 : 0x80);
      }
  return m;
}
alignas(16) constexpr MirrorMasks kMirrorMasks = MakeMirrorMasks();

struct Block48 {
  __m128i v[3];
};

__attribute__((target("ssse3"))) inline Block48 ReverseBlock(const uint8_t* p) {
  Block48 in, out;
  for (int k = 0; k < 3; ++k) in.v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  for (int o = 0; o < 3; ++o) {
    __m128i acc = _mm_setzero_si128();
    for (int v = 0; v < 3; ++v) {
      const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(kMirrorMasks[o][v].data()));
      acc = _mm_or_si128(acc, _mm_shuffle_epi8(in.v[v], mask));
    }
    out.v[o] = acc;
  }
  return out;
}

__attribute__((target("ssse3"))) inline void StoreBlock(uint8_t* p, const Block48& b) {
  for (int k = 0; k < 3; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k), b.v[k]);
}

__attribute__((target("ssse3"))) void MirrorRowSsse3(uint8_t* row, int width) {
  int left = 0, right = width;  // pixels [left, right) are still to be mirrored
  while (right - left >= 32) {
    uint8_t* a = row + 3 * left;
    uint8_t* b = row + 3 * (right - 16);
    const Block48 ra = ReverseBlock(a);
    const Block48 rb = ReverseBlock(b);
    StoreBlock(a, rb);
    StoreBlock(b, ra);
    left += 16;
    right -= 16;
  }
  MirrorPixels(row, left, right - 1);
}
#endif

}  // namespace

void MirrorRow(uint8_t* row, int width) {
#if DIB_X86
  if (HasSsse3()) return MirrorRowSsse3(row, width);
#endif
  MirrorPixels(row, 0, width - 1);
}

// ---------------------------------------------------------------------------------------
// Nearest copy: one 4-byte move per pixel; the step table says where the next source pixel is.
// ---------------------------------------------------------------------------------------
void NearestRow24(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count) {
  // The 4-byte store of pixel n spills one byte into pixel n + 1, which the next store
  // overwrites; the last pixel is stored as 3 bytes.
  int n = 0;
  uint32_t px;
  for (; n + 4 < count; n += 4) {
    std::memcpy(&px, src, 4);
    std::memcpy(dst, &px, 4);
    src += steps[n];
    std::memcpy(&px, src, 4);
    std::memcpy(dst + 3, &px, 4);
    src += steps[n + 1];
    std::memcpy(&px, src, 4);
    std::memcpy(dst + 6, &px, 4);
    src += steps[n + 2];
    std::memcpy(&px, src, 4);
    std::memcpy(dst + 9, &px, 4);
    src += steps[n + 3];
    dst += 12;
  }
  for (; n + 1 < count; ++n) {
    std::memcpy(&px, src, 4);
    std::memcpy(dst, &px, 4);
    src += steps[n];
    dst += 3;
  }
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

void NearestRow32(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count) {
  int n = 0;
  uint32_t px;
  for (; n + 4 < count; n += 4) {
    for (int k = 0; k < 4; ++k) {
      std::memcpy(&px, src, 4);
      px &= 0x00FFFFFFu;
      std::memcpy(dst + 4 * k, &px, 4);
      src += steps[n + k];
    }
    dst += 16;
  }
  for (; n + 1 < count; ++n) {
    std::memcpy(&px, src, 4);
    px &= 0x00FFFFFFu;
    std::memcpy(dst, &px, 4);
    src += steps[n];
    dst += 4;
  }
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
  dst[3] = 0;
}

void ExpandRow32(uint8_t* dst, const uint8_t* src, int count) {
  for (int n = 0; n < count; ++n, src += 3, dst += 4) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 0;
  }
}

// ---------------------------------------------------------------------------------------
// Averaging: column sums of a band of rows, in 16-bit lanes.
// ---------------------------------------------------------------------------------------
void AccumulateRow(uint16_t* acc, const uint8_t* src, std::size_t bytes, bool first) {
  std::size_t i = 0;
#if DIB_X86
  const __m128i zero = _mm_setzero_si128();
  if (first) {
    for (; i + 16 <= bytes; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i), _mm_unpacklo_epi8(x, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i + 8), _mm_unpackhi_epi8(x, zero));
    }
  } else {
    for (; i + 16 <= bytes; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      __m128i* a = reinterpret_cast<__m128i*>(acc + i);
      _mm_storeu_si128(a, _mm_add_epi16(_mm_loadu_si128(a), _mm_unpacklo_epi8(x, zero)));
      _mm_storeu_si128(a + 1, _mm_add_epi16(_mm_loadu_si128(a + 1), _mm_unpackhi_epi8(x, zero)));
    }
  }
#endif
  if (first) {
    for (; i < bytes; ++i) acc[i] = src[i];
  } else {
    for (; i < bytes; ++i) acc[i] = static_cast<uint16_t>(acc[i] + src[i]);
  }
}

void AccumulateRowWide(uint32_t* acc, const uint16_t* src, std::size_t count, bool first) {
  if (first) {
    for (std::size_t i = 0; i < count; ++i) acc[i] = src[i];
  } else {
    for (std::size_t i = 0; i < count; ++i) acc[i] += src[i];
  }
}

// ---------------------------------------------------------------------------------------
// 2 x 2 averaging: pairs of pixels side by side added by a multiply-add of shuffled bytes.
// ---------------------------------------------------------------------------------------
namespace {

void HalveScalar(uint8_t* dst, const uint8_t* a, const uint8_t* b, int from, int to) {
  for (int p = from; p < to; ++p) {
    const uint8_t* x = a + 6 * p;
    const uint8_t* y = b + 6 * p;
    uint8_t* d = dst + 3 * p;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((x[c] + x[c + 3] + y[c] + y[c + 3]) >> 2);
  }
}

#if DIB_X86
// Sums of two pixels side by side in rows x and y, for two destination pixels (4 source pixels
// from `offset`), divided by 4, in the 16-bit lanes 0 to 5.
__attribute__((target("ssse3"))) inline __m128i QuarterSums(const uint8_t* x, const uint8_t* y) {
  // The shuffle puts the two bytes of one channel side by side; the multiply-add by 1 adds them.
  const __m128i pairs = _mm_setr_epi8(0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11, -1, -1, -1, -1);
  const __m128i ones = _mm_set1_epi8(1);
  const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  const __m128i su = _mm_maddubs_epi16(_mm_shuffle_epi8(u, pairs), ones);
  const __m128i sv = _mm_maddubs_epi16(_mm_shuffle_epi8(v, pairs), ones);
  return _mm_srli_epi16(_mm_add_epi16(su, sv), 2);
}

__attribute__((target("ssse3"))) void HalveRowsSsse3(uint8_t* dst, const uint8_t* a, const uint8_t* b,
                                                     int dstPixels) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
  const std::size_t srcBytes = 6 * static_cast<std::size_t>(dstPixels);
  const std::size_t dstBytes = 3 * static_cast<std::size_t>(dstPixels);
  int p = 0;
  // 4 destination pixels a step: 16-byte loads at source offsets 0 and 12, a 16-byte store
  // whose last 4 bytes the next step (or the tail) overwrites.
  for (; 6 * static_cast<std::size_t>(p) + 28 <= srcBytes && 3 * static_cast<std::size_t>(p) + 16 <= dstBytes;
       p += 4) {
    const __m128i lo = QuarterSums(a + 6 * p, b + 6 * p);
    const __m128i hi = QuarterSums(a + 6 * p + 12, b + 6 * p + 12);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * p), _mm_shuffle_epi8(_mm_packus_epi16(lo, hi), pack));
  }
  HalveScalar(dst, a, b, p, dstPixels);
}
#endif

}  // namespace

void HalveRows(uint8_t* dst, const uint8_t* a, const uint8_t* b, int dstPixels) {
#if DIB_X86
  if (HasSsse3()) return HalveRowsSsse3(dst, a, b, dstPixels);
#endif
  HalveScalar(dst, a, b, 0, dstPixels);
}

}  // namespace dib_internal
