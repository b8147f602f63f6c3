// The file formats the generator writes: a 24-bit .bmp, .ico files of 4-bit (standard
// 16-colour palette) and 8-bit (a palette chosen for the picture) images with AND masks, a
// monochrome .cur, and enlarged PNG previews.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assets {

// A paletted picture ready for an icon: indices, palette (0x00RRGGBB) and the mask (1 =
// transparent).
struct Indexed {
  int width = 0, height = 0, bits = 8;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> index;
  std::vector<uint8_t> mask;
};

// The canvas's pixels with partial alpha settled: pixels at least `threshold` opaque keep
// their colour blended over `matte`; the rest become transparent.
Indexed ToStandard16(const Canvas& c, uint32_t matte, float threshold = 0.5f);
Indexed To256(const Canvas& c, uint32_t matte, float threshold = 0.5f);
// A monochrome cursor image: '#' black, '.' white, ' ' transparent, '~' inverted.
Indexed FromArt(const std::vector<std::string>& rows);

bool WriteBmp24(const std::string& path, const Canvas& c, uint32_t matte, int pixelsPerMetre);
bool WriteIco(const std::string& path, const std::vector<Indexed>& images);
bool WriteCur(const std::string& path, const Indexed& image, int hotX, int hotY);
// An enlarged preview over a checkerboard (or over `matte` when it is not ~0u).
bool WritePreview(const std::string& path, const Indexed& image, int zoom);
bool WritePreview(const std::string& path, const Canvas& c, int zoom, uint32_t matte);

extern const uint32_t kStandard16[16];

}  // namespace assets
