// The nearest-neighbour blit kernel shared by BitBlt, StretchBlt, the DIB functions and icons.
#pragma once

#include "gdi/Internal.h"

namespace gdi {
namespace detail {

enum class Conversion : uint8_t { None, MonoToColor, ColorToMono };

struct BlitParams {
  DWORD rop = SRCCOPY;
  uint32_t pattern = 0;
  Conversion conversion = Conversion::None;
  uint32_t fg = 0, bg = 0x00FFFFFF;  // mono -> colour: bit 0 -> fg (text), bit 1 -> bg
  uint32_t srcBk = 0x00FFFFFF;       // colour -> mono: this colour -> 1, others -> 0
  bool keepsTopByte = true;          // the source's top bytes are 0: rows copy as they are
  // Filled by the kernel.
  int mapLeft = 0, mapTop = 0;
  bool identityCols = false;
};

// Nearest-neighbour steps: out[k] = floor(i * srcExtent / dstExtent) for the destination
// steps i = first + k (counted from the far end, dstExtent - 1 - i, when mirrored), with
// one division for the whole table and additions after it.
void NearestSteps(int64_t first, int count, int dstExtent, int srcExtent, bool mirror, int64_t* out);

// The raster operation's parameters for a destination DC and a source target.
BlitParams ParamsFor(Dc& dst, const Target& dt, Dc* srcDc, const Target& st, DWORD rop);
// Copies srcRect of st (device pixels of the source) onto dstDev (device pixels of the
// destination, unclipped) with nearest-neighbour mapping, through the destination's clip.
// Source pixels outside st are skipped.
void StretchKernel(Dc& dst, const Target& dt, const RECT& dstDev, const Target& st, const RECT& srcRect,
                   bool mirrorX, bool mirrorY, BlitParams p);

}  // namespace detail
}  // namespace gdi
