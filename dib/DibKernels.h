// Row kernels of the image library: the inner loops of the transformations and of the scaled
// copy, on raw pixel bytes (3 bytes a pixel: blue, green, red). Callers clip and size; these
// trust their arguments. Internal to dib/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dib_internal {

// Writes the pixel (b, g, r) over `bytes` bytes from `p` (a multiple of 3, starting on a pixel).
// `streaming` bypasses the caches, for spans larger than they are.
void FillPixels(uint8_t* p, std::size_t bytes, uint8_t b, uint8_t g, uint8_t r, bool streaming);

// Fills a row of runs: run r covers the bytes [ends[r - 1], ends[r]) (from 0 for r = 0) with
// the byte levels[r]. `streaming` bypasses the caches.
void FillRuns(uint8_t* row, const uint32_t* ends, const uint8_t* levels, int runCount, bool streaming);

// Raises each byte of the pixels in [p, p + bytes) to at least the floor of its channel:
// blue and red through `tableBlueRed`, green through `tableGreen`. Each table maps a value to
// itself at or above its floor and to the floor (the table's entry 0) below it.
void ClampPixels(uint8_t* p, std::size_t bytes, const uint8_t* tableBlueRed, const uint8_t* tableGreen);

// Exchanges the first `bytes` bytes of two rows through `buffer` of `bufferBytes` (> 0) bytes.
void SwapRows(uint8_t* a, uint8_t* b, std::size_t bytes, uint8_t* buffer, std::size_t bufferBytes);

// Mirrors the `width` pixels of a row left to right in place.
void MirrorRow(uint8_t* row, int width);

// Nearest copy of one row: `count` destination pixels, the source advancing by steps[n]
// bytes after destination pixel n. The source pixel may be read as 4 bytes (callers make sure
// one more byte is readable). NearestRow32 writes 4-byte pixels with a fourth byte 0.
// `prefetch` (0: none) is the distance to the source row read next, whose pixels at the same
// columns are fetched into the caches on the way.
void NearestRow24(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count, std::ptrdiff_t prefetch);
void NearestRow32(uint8_t* dst, const uint8_t* src, const int32_t* steps, int count, std::ptrdiff_t prefetch);
// One to one: `count` pixels of 3 bytes into 4-byte pixels with a fourth byte 0.
void ExpandRow32(uint8_t* dst, const uint8_t* src, int count);

// Column sums of one or two rows (b may be null) of `bytes` bytes: acc[i] = a[i] + b[i]
// (`first`) or acc[i] += a[i] + b[i].
void AccumulateRows(uint16_t* acc, const uint8_t* a, const uint8_t* b, std::size_t bytes, bool first);

// dst pixel p = the average, rounded down, of the 2 x 2 source pixels 2p, 2p + 1 of rows a, b.
void HalveRows(uint8_t* dst, const uint8_t* a, const uint8_t* b, int dstPixels);

// Exact unsigned division by multiplication: for a divisor d in 1 to 2^24 and a dividend n of
// at most 255 * d, Divide(n) equals n / d.
struct Reciprocal {
  uint64_t factor;
  explicit Reciprocal(uint32_t d) : factor((uint64_t{1} << kShift) / d + 1) {}
  uint32_t Divide(uint64_t n) const { return static_cast<uint32_t>((n * factor) >> kShift); }
  static constexpr int kShift = 56;
  static constexpr uint32_t kMaxDivisor = uint32_t{1} << 24;
};

}  // namespace dib_internal
