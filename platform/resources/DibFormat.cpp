#include "resources/DibFormat.h"

namespace dibformat {

namespace {

bool Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

size_t RowBytes(int64_t width, int bits) { return static_cast<size_t>(((width * bits + 31) / 32) * 4); }

}  // namespace

bool Inspect(const uint8_t* data, size_t size, Kind kind, Layout* out, std::string* why) {
  Layout l;
  if (data == nullptr || size < 40) return Refuse(why, "bitmap header is truncated");
  l.headerSize = ReadU32(data);
  if (l.headerSize == 12) return Refuse(why, "core (12-byte) bitmap headers are not supported");
  bool known = l.headerSize == 40 || (kind == Kind::Bitmap && (l.headerSize == 108 || l.headerSize == 124));
  if (!known) return Refuse(why, "bitmap header size " + std::to_string(l.headerSize) + " is not supported");
  if (size < l.headerSize) return Refuse(why, "bitmap header is truncated");
  int32_t width = ReadI32(data + 4);
  int32_t height = ReadI32(data + 8);
  uint16_t planes = ReadU16(data + 12);
  l.bitCount = ReadU16(data + 14);
  l.compression = ReadU32(data + 16);
  uint32_t sizeImage = ReadU32(data + 20);
  uint32_t clrUsed = ReadU32(data + 32);

  if (width <= 0 || width > kMaxDimension) return Refuse(why, "bitmap width " + std::to_string(width) + " is out of range");
  if (height == 0 || height < -kMaxDimension || height > kMaxDimension)
    return Refuse(why, "bitmap height " + std::to_string(height) + " is out of range");
  if (planes != 1) return Refuse(why, "bitmap has " + std::to_string(planes) + " planes (1 expected)");
  l.width = width;
  if (kind == Kind::IconImage) {
    if (height < 0 || height % 2 != 0) return Refuse(why, "icon image height must be twice the image's height");
    l.rows = height / 2;
    l.bottomUp = true;
  } else {
    l.rows = height < 0 ? -height : height;
    l.bottomUp = height > 0;
  }
  const int b = l.bitCount;
  bool depthOk = kind == Kind::IconImage ? (b == 1 || b == 4 || b == 8 || b == 24 || b == 32)
                                         : (b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32);
  if (!depthOk) return Refuse(why, "bit depth " + std::to_string(b) + " is not supported");
  if (l.compression == kBiBitfields) {
    if (kind == Kind::IconImage || (b != 16 && b != 32)) return Refuse(why, "BI_BITFIELDS needs a 16 or 32-bit bitmap");
  } else if (l.compression != kBiRgb) {
    return Refuse(why, "compression " + std::to_string(l.compression) + " is not supported");
  }

  size_t offset = l.headerSize;
  if (l.compression == kBiBitfields) {
    if (l.headerSize == 40) {
      if (size < offset + 12) return Refuse(why, "bit field masks are truncated");
      l.masksOffset = offset;
      offset += 12;
    } else {
      l.masksOffset = 40;  // the V4/V5 headers carry the masks themselves
    }
    for (int i = 0; i < 3; ++i) l.masks[i] = ReadU32(data + l.masksOffset + 4 * i);
    if (l.masks[0] == 0 || l.masks[1] == 0 || l.masks[2] == 0) return Refuse(why, "bit field mask is empty");
  }
  if (b <= 8) {
    uint32_t most = 1u << b;
    if (clrUsed > most) return Refuse(why, "colour table of " + std::to_string(clrUsed) + " entries for " +
                                               std::to_string(b) + " bits");
    l.colorCount = clrUsed ? clrUsed : most;
  } else {
    if (clrUsed > 256) return Refuse(why, "colour table of " + std::to_string(clrUsed) + " entries is too long");
    l.colorCount = clrUsed;
  }
  l.colorsOffset = offset;
  offset += static_cast<size_t>(l.colorCount) * 4;
  if (offset > size) return Refuse(why, "colour table is truncated");
  l.bitsOffset = offset;
  l.stride = RowBytes(l.width, b);
  l.bitsSize = l.stride * static_cast<size_t>(l.rows);
  if (sizeImage != 0 && sizeImage < l.bitsSize && kind == Kind::Bitmap)
    return Refuse(why, "biSizeImage " + std::to_string(sizeImage) + " is smaller than the pixels (" +
                           std::to_string(l.bitsSize) + " bytes)");
  l.totalSize = l.bitsOffset + l.bitsSize;
  if (kind == Kind::IconImage) {
    l.maskStride = RowBytes(l.width, 1);
    l.maskSize = l.maskStride * static_cast<size_t>(l.rows);
    l.maskOffset = l.totalSize;
    l.totalSize += l.maskSize;
  }
  if (l.totalSize > size)
    return Refuse(why, "pixels are truncated (" + std::to_string(l.totalSize) + " bytes needed, " +
                           std::to_string(size) + " present)");
  *out = l;
  return true;
}

}  // namespace dibformat
