// The layout of a device-independent bitmap in memory (a BITMAPINFOHEADER, its colour
// table and its pixels), checked before anything reads it. Shared by the resource compiler,
// which refuses bad image files, and the loader, which refuses bad entries; it depends on
// nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dibformat {

enum class Kind {
  Bitmap,     // a plain DIB: 1/4/8/16/24/32 bits, BI_RGB or BI_BITFIELDS, either row order
  IconImage,  // an icon or cursor image: BI_RGB 1/4/8/24/32 bits, height doubled, XOR then AND
};

struct Layout {
  int32_t width = 0;
  int32_t rows = 0;        // rows of the picture (for icon images, half the stored height)
  bool bottomUp = true;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t headerSize = 0;
  uint32_t colorCount = 0;   // entries in the colour table
  size_t colorsOffset = 0;   // from the start of the header
  size_t masksOffset = 0;    // BI_BITFIELDS: the three masks (0 when none)
  uint32_t masks[3] = {0, 0, 0};
  size_t bitsOffset = 0;     // the XOR (colour) pixels
  size_t stride = 0;         // bytes of one colour row
  size_t bitsSize = 0;       // stride * rows
  size_t maskOffset = 0;     // icon images: the AND mask
  size_t maskStride = 0;
  size_t maskSize = 0;
  size_t totalSize = 0;      // bytes the layout needs from the start of the header
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr int32_t kMaxDimension = 16384;

// Reads and checks the header at data[0..size). False, with the reason in `why`, when the
// header is short, a field is out of range or the pixels would lie beyond `size`.
bool Inspect(const uint8_t* data, size_t size, Kind kind, Layout* out, std::string* why);

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

}  // namespace dibformat
