// Small .bmp, .ico and .cur files made in memory for the compiler and loader tests, and a
// temporary folder to put scripts and files in.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rctest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes* b, uint32_t v) {
  b->push_back(v & 0xFF);
  b->push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set32(Bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = (v >> (8 * i)) & 0xFF;
}
inline void Set16(Bytes* b, size_t at, uint32_t v) {
  (*b)[at] = v & 0xFF;
  (*b)[at + 1] = (v >> 8) & 0xFF;
}
inline uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline size_t Stride(int w, int bits) { return ((static_cast<size_t>(w) * bits + 31) / 32) * 4; }

// A DIB: 40-byte header, colour table, pixels bottom-up. `value(x, y)` gives the palette
// index (up to 8 bits) or the 0x00RRGGBB colour (24 and 32 bits) of the pixel counted from
// the top. For icon images `transparent(x, y)` gives the AND mask and the height is doubled.
inline Bytes MakeDib(int w, int h, int bits, const std::vector<uint32_t>& palette,
                     const std::function<uint32_t(int, int)>& value,
                     const std::function<bool(int, int)>* transparent = nullptr) {
  const bool icon = transparent != nullptr;
  Bytes d;
  Put32(&d, 40);
  Put32(&d, static_cast<uint32_t>(w));
  Put32(&d, static_cast<uint32_t>(icon ? h * 2 : h));
  Put16(&d, 1);
  Put16(&d, static_cast<uint32_t>(bits));
  Put32(&d, 0);
  Put32(&d, static_cast<uint32_t>(Stride(w, bits) * h + (icon ? Stride(w, 1) * h : 0)));
  Put32(&d, 2835);
  Put32(&d, 2835);
  Put32(&d, bits <= 8 ? static_cast<uint32_t>(palette.size()) : 0);
  Put32(&d, 0);
  for (uint32_t c : palette) Put32(&d, c & 0xFFFFFF);
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(Stride(w, bits), 0);
    for (int x = 0; x < w; ++x) {
      uint32_t v = value(x, y);
      switch (bits) {
        case 1: row[x >> 3] |= static_cast<uint8_t>((v & 1) << (7 - (x & 7))); break;
        case 4: row[x >> 1] |= static_cast<uint8_t>((v & 0xF) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(v); break;
        case 24:
          row[3 * x] = v & 0xFF;
          row[3 * x + 1] = (v >> 8) & 0xFF;
          row[3 * x + 2] = (v >> 16) & 0xFF;
          break;
        case 32:
          for (int k = 0; k < 4; ++k) row[4 * x + k] = (v >> (8 * k)) & 0xFF;
          break;
      }
    }
    d.insert(d.end(), row.begin(), row.end());
  }
  if (icon) {
    for (int y = h - 1; y >= 0; --y) {
      Bytes row(Stride(w, 1), 0);
      for (int x = 0; x < w; ++x)
        if ((*transparent)(x, y)) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      d.insert(d.end(), row.begin(), row.end());
    }
  }
  return d;
}

inline Bytes MakeBmpFile(const Bytes& dib, size_t tableAndHeader) {
  Bytes f = {'B', 'M'};
  Put32(&f, static_cast<uint32_t>(14 + dib.size()));
  Put32(&f, 0);
  Put32(&f, static_cast<uint32_t>(14 + tableAndHeader));
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

struct IconImage {
  int w, h;
  Bytes dib;
  int hotX = 0, hotY = 0;
};

// An .ico (cursor false) or .cur file of the images.
inline Bytes MakeIconFile(const std::vector<IconImage>& images, bool cursor) {
  Bytes f;
  Put16(&f, 0);
  Put16(&f, cursor ? 2 : 1);
  Put16(&f, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& img : images) {
    f.push_back(static_cast<uint8_t>(img.w));
    f.push_back(static_cast<uint8_t>(img.h));
    f.push_back(0);
    f.push_back(0);
    uint16_t bits = Get16(&img.dib[14]);
    Put16(&f, cursor ? img.hotX : 1);
    Put16(&f, cursor ? img.hotY : bits);
    Put32(&f, static_cast<uint32_t>(img.dib.size()));
    Put32(&f, offset);
    offset += static_cast<uint32_t>(img.dib.size());
  }
  for (const IconImage& img : images) f.insert(f.end(), img.dib.begin(), img.dib.end());
  return f;
}

// A colour icon image of w x h, 8 bits: a filled square inset by one pixel on a
// transparent ground; the fill is palette entry 1 (`colour`).
inline Bytes SquareIconDib(int w, int h, uint32_t colour, int bits = 8) {
  std::function<bool(int, int)> clear = [=](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; };
  std::vector<uint32_t> palette = {0x000000, colour};
  if (bits == 4) palette.resize(16, 0);
  if (bits == 8) palette.resize(256, 0);
  return MakeDib(w, h, bits, palette, [=](int x, int y) { return clear(x, y) ? 0u : 1u; }, &clear);
}

class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/rctestXXXXXX";
    char* made = mkdtemp(templ);
    m_path = made ? made : "/tmp";
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + m_path + "'";
    if (m_path.rfind("/tmp/rctest", 0) == 0) (void)!std::system(cmd.c_str());
  }
  const std::string& Path() const { return m_path; }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string p = m_path + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::string m_path;
};

}  // namespace rctest
