#include "rc/Binary.h"

#include "rc/Rc.h"
#include "resources/DibFormat.h"

namespace rc {

using dibformat::ReadU16;
using dibformat::ReadU32;

std::vector<uint16_t> ToUtf16(const std::string& utf8) {
  std::vector<uint16_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    uint32_t c = s[i];
    int extra = (c >= 0xC2 && c < 0xE0) ? 1 : (c >= 0xE0 && c < 0xF0) ? 2 : (c >= 0xF0 && c < 0xF5) ? 3 : 0;
    uint32_t cp = c;
    bool ok = extra > 0 && i + extra < n + 1;
    if (ok) {
      cp = c & (0x3Fu >> extra);
      for (int k = 1; k <= extra; ++k) {
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                 (cp >= 0xD800 && cp < 0xE000)))
        ok = false;
    }
    if (!ok) {  // ASCII, or a byte outside valid UTF-8: it stands for itself
      out.push_back(static_cast<uint16_t>(c));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

void ByteWriter::WideString(const std::string& utf8) {
  for (uint16_t u : ToUtf16(utf8)) U16(u);
  U16(0);
}

std::vector<uint8_t> ReadBitmapFile(const std::vector<uint8_t>& file, const std::string& what) {
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader + 40) throw Error(what + ": bitmap file is truncated (" + std::to_string(file.size()) + " bytes)");
  if (file[0] != 'B' || file[1] != 'M') throw Error(what + ": not a bitmap file (no 'BM' signature)");
  uint32_t fileSize = ReadU32(&file[2]);
  uint32_t offBits = ReadU32(&file[10]);
  if (fileSize != 0 && fileSize > file.size())
    throw Error(what + ": bitmap file is truncated (header says " + std::to_string(fileSize) + " bytes, file has " +
                std::to_string(file.size()) + ")");
  size_t end = fileSize != 0 ? fileSize : file.size();
  dibformat::Layout l;
  std::string why;
  // Check the header and colour table against the file, then the pixels at bfOffBits.
  if (!dibformat::Inspect(&file[kFileHeader], end - kFileHeader, dibformat::Kind::Bitmap, &l, &why))
    throw Error(what + ": " + why);
  size_t tableEnd = kFileHeader + l.bitsOffset;
  if (offBits < tableEnd) throw Error(what + ": bfOffBits " + std::to_string(offBits) + " points into the header");
  if (static_cast<size_t>(offBits) + l.bitsSize > end)
    throw Error(what + ": pixels are truncated (" + std::to_string(offBits + l.bitsSize) + " bytes needed, " +
                std::to_string(end) + " present)");
  std::vector<uint8_t> dib(file.begin() + kFileHeader, file.begin() + tableEnd);
  dib.insert(dib.end(), file.begin() + offBits, file.begin() + offBits + l.bitsSize);
  return dib;
}

std::vector<IconFileImage> ReadIconFile(const std::vector<uint8_t>& file, bool cursor, const std::string& what) {
  const char* kind = cursor ? "cursor" : "icon";
  if (file.size() < 6) throw Error(what + ": " + kind + " file is truncated");
  uint16_t reserved = ReadU16(&file[0]);
  uint16_t type = ReadU16(&file[2]);
  uint16_t count = ReadU16(&file[4]);
  if (reserved != 0 || type != (cursor ? 2 : 1))
    throw Error(what + ": not " + (cursor ? "a cursor" : "an icon") + " file (type " + std::to_string(type) + ")");
  if (count == 0) throw Error(what + ": " + kind + " file has no images");
  if (file.size() < 6 + 16u * count)
    throw Error(what + ": " + kind + " directory of " + std::to_string(count) + " entries is truncated");
  std::vector<IconFileImage> images;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = &file[6 + 16 * i];
    std::string which = what + ": image " + std::to_string(i + 1);
    int w = e[0] ? e[0] : 256;
    int h = e[1] ? e[1] : 256;
    uint16_t planesOrHotX = ReadU16(e + 4);
    uint16_t bitsOrHotY = ReadU16(e + 6);
    uint32_t bytes = ReadU32(e + 8);
    uint32_t offset = ReadU32(e + 12);
    if (offset < 6 + 16u * count || offset > file.size() || bytes > file.size() - offset)
      throw Error(which + ": data (offset " + std::to_string(offset) + ", " + std::to_string(bytes) +
                  " bytes) lies outside the file");
    if (bytes >= 8 && file[offset] == 0x89 && file[offset + 1] == 'P')
      throw Error(which + ": PNG-compressed images are not supported");
    dibformat::Layout l;
    std::string why;
    if (!dibformat::Inspect(&file[offset], bytes, dibformat::Kind::IconImage, &l, &why)) throw Error(which + ": " + why);
    if (l.width != w || l.rows != h)
      throw Error(which + ": directory says " + std::to_string(w) + "x" + std::to_string(h) + ", image is " +
                  std::to_string(l.width) + "x" + std::to_string(l.rows));
    IconFileImage img;
    img.width = w;
    img.height = h;
    img.bitCount = l.bitCount;
    img.colorCount = l.bitCount < 8 ? (1 << l.bitCount) : 0;
    if (cursor) {
      img.hotX = planesOrHotX;
      img.hotY = bitsOrHotY;
      if (img.hotX >= w || img.hotY >= h)
        throw Error(which + ": hot spot (" + std::to_string(img.hotX) + ", " + std::to_string(img.hotY) +
                    ") lies outside the image");
    } else {
      if (planesOrHotX > 1) throw Error(which + ": directory gives " + std::to_string(planesOrHotX) + " planes");
      if (bitsOrHotY != 0 && bitsOrHotY != l.bitCount)
        throw Error(which + ": directory says " + std::to_string(bitsOrHotY) + " bits, image has " +
                    std::to_string(l.bitCount));
    }
    img.dib.assign(file.begin() + offset, file.begin() + offset + l.totalSize);
    images.push_back(std::move(img));
  }
  return images;
}

}  // namespace rc
