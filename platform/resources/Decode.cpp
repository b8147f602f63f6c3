// DIB decoding into 32-bit pictures and their resampling, for the bitmap, icon and cursor
// loaders. Every read is inside the layout that dibformat::Inspect checked against the size.
#include <algorithm>
#include <cmath>

#include "resources/DibFormat.h"
#include "resources/Internal.h"

namespace resources {

namespace {

uint32_t Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  uint64_t top = mask >> shift;
  uint64_t v = (value & mask) >> shift;
  return static_cast<uint32_t>((v * 255 + top / 2) / top);
}

bool Decode(const BYTE* data, size_t size, dibformat::Kind kind, Picture* out) {
  dibformat::Layout l;
  if (!dibformat::Inspect(data, size, kind, &l, nullptr)) return false;
  std::vector<uint32_t> palette(l.colorCount);
  for (uint32_t i = 0; i < l.colorCount; ++i) {
    const BYTE* q = data + l.colorsOffset + 4 * i;
    palette[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
  }
  Picture pic;
  pic.width = l.width;
  pic.height = l.rows;
  const size_t w = static_cast<size_t>(l.width);
  pic.pixels.assign(w * static_cast<size_t>(l.rows), 0);
  const bool fields = l.compression == dibformat::kBiBitfields;
  uint32_t alphaSeen = 0;
  for (int32_t y = 0; y < l.rows; ++y) {
    int32_t srcRow = l.bottomUp ? l.rows - 1 - y : y;
    const BYTE* p = data + l.bitsOffset + static_cast<size_t>(srcRow) * l.stride;
    uint32_t* dst = &pic.pixels[static_cast<size_t>(y) * w];
    for (size_t x = 0; x < w; ++x) {
      uint32_t px = 0;
      switch (l.bitCount) {
        case 1:
        case 4:
        case 8: {
          uint32_t index;
          if (l.bitCount == 1) index = (p[x >> 3] >> (7 - (x & 7))) & 1u;
          else if (l.bitCount == 4) index = (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
          else index = p[x];
          px = index < palette.size() ? palette[index] : 0;  // an index past the table reads black
          break;
        }
        case 16: {
          uint32_t v = static_cast<uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
          uint32_t rm = fields ? l.masks[0] : 0x7C00, gm = fields ? l.masks[1] : 0x03E0, bm = fields ? l.masks[2] : 0x001F;
          px = (Channel(v, rm) << 16) | (Channel(v, gm) << 8) | Channel(v, bm);
          break;
        }
        case 24:
          px = (static_cast<uint32_t>(p[3 * x + 2]) << 16) | (static_cast<uint32_t>(p[3 * x + 1]) << 8) | p[3 * x];
          break;
        case 32: {
          uint32_t v = dibformat::ReadU32(p + 4 * x);
          if (fields) {
            px = (Channel(v, l.masks[0]) << 16) | (Channel(v, l.masks[1]) << 8) | Channel(v, l.masks[2]);
          } else {
            px = v;  // B, G, R, A in memory: 0xAARRGGBB
            alphaSeen |= v >> 24;
          }
          break;
        }
      }
      dst[x] = px;
    }
  }
  if (kind == dibformat::Kind::IconImage) {
    pic.mask.assign(w * static_cast<size_t>(l.rows), 0);
    for (int32_t y = 0; y < l.rows; ++y) {
      const BYTE* m = data + l.maskOffset + static_cast<size_t>(l.rows - 1 - y) * l.maskStride;
      for (size_t x = 0; x < w; ++x) pic.mask[static_cast<size_t>(y) * w + x] = (m[x >> 3] >> (7 - (x & 7))) & 1u;
    }
    pic.hasAlpha = l.bitCount == 32 && alphaSeen != 0;
    if (pic.hasAlpha) {
      // An alpha channel decides what is transparent; the colour keeps its straight alpha.
      for (size_t i = 0; i < pic.pixels.size(); ++i)
        if ((pic.pixels[i] >> 24) < 128) pic.mask[i] = 1;
    }
  }
  if (!pic.hasAlpha)
    for (uint32_t& px : pic.pixels) px &= 0x00FFFFFFu;
  *out = std::move(pic);
  return true;
}

// Source samples and weights for each destination index along one axis.
struct Tap {
  int index;
  double weight;
};

std::vector<std::vector<Tap>> Taps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  double scale = static_cast<double>(from) / to;
  for (int d = 0; d < to; ++d) {
    std::vector<Tap>& t = taps[static_cast<size_t>(d)];
    if (scale > 1.0) {  // reducing: the source pixels the destination pixel covers
      double a = d * scale, b = (d + 1) * scale;
      for (int s = static_cast<int>(std::floor(a)); s < static_cast<int>(std::ceil(b)) && s < from; ++s) {
        double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
        if (w > 1e-9) t.push_back({s, w});
      }
    } else {  // enlarging or equal: between the two nearest source pixels
      double c = (d + 0.5) * scale - 0.5;
      int s0 = static_cast<int>(std::floor(c));
      double f = c - s0;
      int a = std::clamp(s0, 0, from - 1), b = std::clamp(s0 + 1, 0, from - 1);
      t.push_back({a, 1.0 - f});
      if (f > 1e-9) t.push_back({b, f});
    }
  }
  return taps;
}

constexpr uint32_t kFixedOne = 256;

struct FixedTap {
  int index;
  uint32_t weight;  // in 256ths
};

// The taps with their weights in 256ths; the rounding's remainder goes to the heaviest tap.
std::vector<std::vector<FixedTap>> FixedTaps(const std::vector<std::vector<Tap>>& taps) {
  std::vector<std::vector<FixedTap>> fixed(taps.size());
  for (size_t d = 0; d < taps.size(); ++d) {
    double total = 0;
    for (const Tap& t : taps[d]) total += t.weight;
    if (total <= 0) continue;
    uint32_t given = 0;
    size_t heaviest = 0;
    for (const Tap& t : taps[d]) {
      uint32_t w = static_cast<uint32_t>(t.weight / total * kFixedOne + 0.5);
      if (!fixed[d].empty() && t.weight > taps[d][heaviest].weight) heaviest = fixed[d].size();
      fixed[d].push_back({t.index, w});
      given += w;
    }
    if (!fixed[d].empty()) fixed[d][heaviest].weight += kFixedOne - given;  // given is within a few of 256
  }
  return fixed;
}

}  // namespace

bool DecodeBitmap(const BYTE* data, size_t size, Picture* out) {
  return Decode(data, size, dibformat::Kind::Bitmap, out);
}

bool DecodeIconImage(const BYTE* data, size_t size, Picture* out) {
  return Decode(data, size, dibformat::Kind::IconImage, out);
}

Picture Scale(const Picture& in, int width, int height) {
  if (width == in.width && height == in.height) return in;
  Picture out;
  out.width = width;
  out.height = height;
  out.hasAlpha = in.hasAlpha;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  const bool masked = !in.mask.empty();
  if (masked) out.mask.assign(out.pixels.size(), 1);
  // The weights in whole 256ths of a pixel along each axis (summing to 256 for every
  // destination pixel), so that a pixel's sums are exact integers: a flat area keeps its colour.
  // Transparent pixels lend no colour to an edge: each channel is summed weighted by opacity,
  // along the rows first and then down the columns, which gives the same integers as summing
  // over both axes at once.
  const auto xs = FixedTaps(Taps(in.width, width)), ys = FixedTaps(Taps(in.height, height));
  constexpr int kSums = 5;  // red, green, blue and alpha weighted by opacity; the opacity
  std::vector<uint32_t> rows(static_cast<size_t>(in.height) * width * kSums, 0);
  for (int r = 0; r < in.height; ++r) {
    const size_t source = static_cast<size_t>(r) * in.width;
    uint32_t* row = rows.data() + static_cast<size_t>(r) * width * kSums;
    for (int x = 0; x < width; ++x) {
      uint32_t* sum = row + static_cast<size_t>(x) * kSums;
      for (const FixedTap& tx : xs[static_cast<size_t>(x)]) {
        const size_t i = source + tx.index;
        if (masked && in.mask[i]) continue;
        const uint32_t w = tx.weight, p = in.pixels[i];
        sum[0] += w * ((p >> 16) & 0xFF);
        sum[1] += w * ((p >> 8) & 0xFF);
        sum[2] += w * (p & 0xFF);
        sum[3] += w * (p >> 24);
        sum[4] += w;
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t sum[kSums] = {0, 0, 0, 0, 0};  // at most 65536 x 255 each
      for (const FixedTap& ty : ys[static_cast<size_t>(y)]) {
        const uint32_t* h = rows.data() + (static_cast<size_t>(ty.index) * width + x) * kSums;
        for (int k = 0; k < kSums; ++k) sum[k] += ty.weight * h[k];
      }
      const uint32_t opaque = sum[4];
      const size_t o = static_cast<size_t>(y) * width + x;
      if (opaque == kFixedOne * kFixedOne) {  // no transparent pixel under it: a shift divides
        auto c = [&](int k) { return std::min<uint32_t>(255, (sum[k] + opaque / 2) >> 16); };
        out.pixels[o] = (c(3) << 24) | (c(0) << 16) | (c(1) << 8) | c(2);
      } else if (opaque > 0) {
        auto c = [&](int k) { return std::min<uint32_t>(255, (sum[k] + opaque / 2) / opaque); };
        out.pixels[o] = (c(3) << 24) | (c(0) << 16) | (c(1) << 8) | c(2);
      }
      // Every destination pixel's weights add up to 256 x 256.
      if (masked) out.mask[o] = 2 * opaque >= kFixedOne * kFixedOne ? 0 : 1;
      if (masked && out.mask[o]) out.pixels[o] = 0;
    }
  }
  return out;
}

}  // namespace resources
