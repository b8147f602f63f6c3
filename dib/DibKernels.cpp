#include "DibKernels.h"

#include <array>
#include <cstring>

// The vector kernels build on SSE2, which every x86-64 compiler may use and a 32-bit one only
// when told to; without it the plain loops serve.
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define DIB_X86 1
#include <immintrin.h>
#endif

namespace dib_internal {

namespace {

#if DIB_X86
// The SSSE3 and AVX2 kernels are chosen at first use, when the processor has the instructions.
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

namespace {

// The pixel repeated from byte 0 on: 96 bytes (32 pixels) and a margin for the phases.
struct FillPattern {
  alignas(32) uint8_t bytes[96 + 32];
  FillPattern(uint8_t b, uint8_t g, uint8_t r) {
    bytes[0] = b;
    bytes[1] = g;
    bytes[2] = r;
    for (std::size_t have = 3; have < sizeof(bytes); have *= 2)
      std::memcpy(bytes + have, bytes, have * 2 <= sizeof(bytes) ? have : sizeof(bytes) - have);
  }
};

#if DIB_X86
// Reaches a 32-byte boundary, then three aligned 32-byte stores per 96 bytes with the pattern
// shifted to the phase reached; returns the bytes written.
__attribute__((target("avx2"))) std::size_t FillAvx2(uint8_t* p, std::size_t bytes, const FillPattern& pattern) {
  if (bytes < 128) return 0;
  const std::size_t head = (32 - (reinterpret_cast<uintptr_t>(p) & 31)) & 31;
  std::memcpy(p, pattern.bytes, head);
  const uint8_t* phased = pattern.bytes + head % 3;
  const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(phased));
  const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(phased + 32));
  const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(phased + 64));
  std::size_t i = head;
  for (; i + 96 <= bytes; i += 96) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 32), v1);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 64), v2);
  }
  return i;
}

std::size_t FillSse2(uint8_t* p, std::size_t bytes, const FillPattern& pattern) {
  const __m128i v0 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern.bytes));
  const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern.bytes + 16));
  const __m128i v2 = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern.bytes + 32));
  std::size_t i = 0;
  for (; i + 48 <= bytes; i += 48) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 32), v2);
  }
  return i;
}

// Reaches a 16-byte boundary, then streams past the caches with the pattern shifted to the
// phase reached; returns the bytes written.
std::size_t FillStreaming(uint8_t* p, std::size_t bytes, const FillPattern& pattern) {
  const std::size_t head = (16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15;
  std::memcpy(p, pattern.bytes, head);
  const uint8_t* phased = pattern.bytes + head % 3;
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased + 16));
  const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phased + 32));
  std::size_t i = head;
  for (; i + 48 <= bytes; i += 48) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), v0);
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 16), v1);
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 32), v2);
  }
  _mm_sfence();
  return i;
}
#endif

}  // namespace

// ---------------------------------------------------------------------------------------
// Fill: the pixel as a 96-byte pattern (32 pixels) in wide stores.
// ---------------------------------------------------------------------------------------
void FillPixels(uint8_t* p, std::size_t bytes, uint8_t b, uint8_t g, uint8_t r, bool streaming) {
  const FillPattern pattern(b, g, r);
  std::size_t i = 0;
#if DIB_X86
  if (streaming && bytes >= 256) {
    i = FillStreaming(p, bytes, pattern);
  } else if (HasAvx2()) {
    i = FillAvx2(p, bytes, pattern);
  } else {
    i = FillSse2(p, bytes, pattern);
  }
#else
  (void)streaming;
  for (; i + 96 <= bytes; i += 96) std::memcpy(p + i, pattern.bytes, 96);
#endif
  // The rest (under 128 bytes), at the phase i % 3 that the wide part reached.
  std::memcpy(p + i, pattern.bytes + i % 3, bytes - i);
}

// ---------------------------------------------------------------------------------------
// Runs of grey levels (the checkerboard): memset in the caches, or streamed 16 bytes at a time
// with a vector made byte by byte only where a run ends inside it.
// ---------------------------------------------------------------------------------------
void FillRuns(uint8_t* row, const uint32_t* ends, const uint8_t* levels, int runCount, bool streaming) {
  std::size_t i = 0;
  int r = 0;
#if DIB_X86
  const std::size_t bytes = ends[runCount - 1];
  if (streaming && bytes >= 64) {
    auto levelAt = [&](std::size_t at) {
      while (ends[r] <= at) ++r;
      return levels[r];
    };
    const std::size_t head = (16 - (reinterpret_cast<uintptr_t>(row) & 15)) & 15;
    for (; i < head; ++i) row[i] = levelAt(i);
    while (i + 16 <= bytes) {
      const uint8_t level = levelAt(i);
      if (ends[r] >= i + 16) {  // whole vectors inside run r
        const __m128i v = _mm_set1_epi8(static_cast<char>(level));
        for (; i + 16 <= ends[r]; i += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), v);
        continue;
      }
      alignas(16) uint8_t mixed[16];  // a run ends inside this vector
      for (int k = 0, q = r; k < 16; ++k) {
        while (ends[q] <= i + k) ++q;
        mixed[k] = levels[q];
      }
      _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), _mm_load_si128(reinterpret_cast<const __m128i*>(mixed)));
      i += 16;
    }
    _mm_sfence();
    for (; i < bytes; ++i) row[i] = levelAt(i);
    return;
  }
#endif
  (void)streaming;
  for (; r < runCount; i = ends[r], ++r) std::memset(row + i, levels[r], ends[r] - i);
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

// The bytes of input vector v that land in output vector o.
__attribute__((target("ssse3"))) inline __m128i MirrorPart(const Block48& in, int o, int v) {
  return _mm_shuffle_epi8(in.v[v], _mm_load_si128(reinterpret_cast<const __m128i*>(kMirrorMasks[o][v].data())));
}

__attribute__((target("ssse3"))) inline Block48 ReverseBlock(const uint8_t* p) {
  Block48 in, out;
  for (int k = 0; k < 3; ++k) in.v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  // Output vector 0 takes bytes of inputs 1 and 2 only, output 2 of inputs 0 and 1 only.
  out.v[0] = _mm_or_si128(MirrorPart(in, 0, 1), MirrorPart(in, 0, 2));
  out.v[1] = _mm_or_si128(_mm_or_si128(MirrorPart(in, 1, 0), MirrorPart(in, 1, 1)), MirrorPart(in, 1, 2));
  out.v[2] = _mm_or_si128(MirrorPart(in, 2, 0), MirrorPart(in, 2, 1));
  return out;
}

__attribute__((target("ssse3"))) inline void StoreBlock(uint8_t* p, const Block48& b) {
  for (int k = 0; k < 3; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k), b.v[k]);
}

__attribute__((target("ssse3"))) void MirrorRowSsse3(uint8_t* row, int left, int right) {
  // Pixels [left, right) are still to be mirrored.
  while (right - left >= 32) {
    uint8_t* a = row + 3 * left;
    uint8_t* b = row + 3 * (right - 16);
    // The right end walks down through memory, where the caches fetch ahead less eagerly.
    __builtin_prefetch(b - 512, 1);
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
  if (HasSsse3()) return MirrorRowSsse3(row, 0, width);
#endif
  MirrorPixels(row, 0, width - 1);
}

// ---------------------------------------------------------------------------------------
// Nearest copy: one 4-byte move per pixel; the step table says where the next source pixel is.
// ---------------------------------------------------------------------------------------
void NearestRow24(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count, std::ptrdiff_t prefetch) {
  // The 4-byte store of pixel n spills one byte into pixel n + 1, which the next store
  // overwrites; the last pixel is stored as 3 bytes.
  int n = 0;
  uint32_t px;
  for (; n + 4 < count; n += 4) {
    if (prefetch) __builtin_prefetch(src + prefetch);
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

void NearestRow32(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count, std::ptrdiff_t prefetch) {
  int n = 0;
  uint32_t px;
  for (; n + 4 < count; n += 4) {
    if (prefetch) __builtin_prefetch(src + prefetch);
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
namespace {

#if DIB_X86
__attribute__((target("avx2"))) std::size_t AccumulateAvx2(uint16_t* acc, const uint8_t* a, const uint8_t* b,
                                                            std::size_t bytes, bool first) {
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    __m256i sum = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
    if (b) sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    __m256i* q = reinterpret_cast<__m256i*>(acc + i);
    _mm256_storeu_si256(q, first ? sum : _mm256_add_epi16(_mm256_loadu_si256(q), sum));
  }
  return i;
}

std::size_t AccumulateSse2(uint16_t* acc, const uint8_t* a, const uint8_t* b, std::size_t bytes, bool first) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i lo = _mm_unpacklo_epi8(x, zero), hi = _mm_unpackhi_epi8(x, zero);
    if (b) {
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(y, zero));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(y, zero));
    }
    __m128i* q = reinterpret_cast<__m128i*>(acc + i);
    _mm_storeu_si128(q, first ? lo : _mm_add_epi16(_mm_loadu_si128(q), lo));
    _mm_storeu_si128(q + 1, first ? hi : _mm_add_epi16(_mm_loadu_si128(q + 1), hi));
  }
  return i;
}
#endif

}  // namespace

void AccumulateRows(uint16_t* acc, const uint8_t* a, const uint8_t* b, std::size_t bytes, bool first) {
  std::size_t i = 0;
#if DIB_X86
  if (HasAvx2()) {
    i = first ? AccumulateAvx2(acc, a, b, bytes, true) : AccumulateAvx2(acc, a, b, bytes, false);
  } else {
    i = first ? AccumulateSse2(acc, a, b, bytes, true) : AccumulateSse2(acc, a, b, bytes, false);
  }
#endif
  for (; i < bytes; ++i) {
    const uint16_t add = static_cast<uint16_t>(a[i] + (b ? b[i] : 0));
    acc[i] = first ? add : static_cast<uint16_t>(acc[i] + add);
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
