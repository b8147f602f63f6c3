/*
 * Turns canvases and character art into indexed images and writes them as BMP, ICO, CUR and PNG
 * preview files. Colours are first settled over a matte into opaque 24-bit RGB. They are then
 * mapped either to the nearest entry of a fixed 16-colour table, or to a median-cut palette of up
 * to 255 colours behind a reserved index 0. Pixels whose alpha falls below a threshold are marked
 * in a transparency mask. IconImageDib builds the bitmap, colour table and mask shared by WriteIco
 * and WriteCur. Every binary file is assembled little-endian in a byte vector and written with one
 * WriteFile call.
 */
#include "Writers.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace assets {

// Colours in 0xRRGGBB order; index 0 is black, which ToStandard16 gives to masked pixels.
const uint32_t kStandard16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

namespace {

// Little-endian, low byte first; Put32(40) yields 28 00 00 00.
void Put16(std::vector<uint8_t>* v, uint32_t x) {
  v->push_back(x & 0xFF);
  v->push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>* v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// Composites the straight colour over the matte, channel by channel. Red at a=0.5 over white gives
// 0xFF8080, since 0.5*255 rounds to 128.
uint32_t Settle(const Rgba& p, uint32_t matte) {
  auto ch = [&](float v, int shift) {
    float m = ((matte >> shift) & 0xFF) / 255.0f;
    float out = v * p.a + m * (1 - p.a);
    return static_cast<uint32_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
  };
  return (ch(p.r, 16) << 16) | (ch(p.g, 8) << 8) | ch(p.b, 0);
}

// Distance between colours, weighted roughly as the eye weighs them.
int Distance(uint32_t a, uint32_t b) {
  int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The first minimum wins on ties. from lets a caller keep low indices out of the search.
uint8_t Nearest(const std::vector<uint32_t>& palette, uint32_t c, size_t from = 0) {
  size_t best = from;
  int bestD = 1 << 30;
  for (size_t i = from; i < palette.size(); ++i) {
    int d = Distance(palette[i], c);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// Median cut over the opaque colours, into at most `count` colours.
std::vector<uint32_t> MedianCut(const std::vector<uint32_t>& colours, size_t count) {
  std::map<uint32_t, int> unique;
  for (uint32_t c : colours) ++unique[c];
  if (unique.size() <= count) {
    std::vector<uint32_t> out;
    for (auto& [c, n] : unique) out.push_back(c);
    return out;
  }
  using Box = std::vector<std::pair<uint32_t, int>>;
  std::vector<Box> boxes(1);
  for (auto& u : unique) boxes[0].push_back(u);
  auto channel = [](uint32_t c, int k) { return static_cast<int>((c >> (16 - 8 * k)) & 0xFF); };
  // Each round splits the box and channel with the greatest weighted range, looking only at boxes
  // that hold at least two distinct colours.
  while (boxes.size() < count) {
    size_t pick = 0;
    int pickRange = -1, pickChannel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (auto& [c, n] : boxes[i]) {
          lo = std::min(lo, channel(c, k));
          hi = std::max(hi, channel(c, k));
        }
        int weight = k == 1 ? 4 : k == 0 ? 3 : 2;
        if ((hi - lo) * weight > pickRange) {
          pickRange = (hi - lo) * weight;
          pick = i;
          pickChannel = k;
        }
      }
    }
    // No box can be split any further, so fewer than count colours come out.
    if (pickRange <= 0) break;
    Box& b = boxes[pick];
    std::sort(b.begin(), b.end(), [&](auto& x, auto& y) { return channel(x.first, pickChannel) < channel(y.first, pickChannel); });
    long total = 0, half = 0;
    for (auto& e : b) total += e.second;
    size_t cut = 1;
    // The cut falls after the first entry at which the running pixel count reaches half the total.
    // It is at least 1 and at most size-1, so both halves are non-empty. Counts 5,1,1,1 cut after
    // the first entry.
    for (size_t i = 0; i + 1 < b.size(); ++i) {
      half += b[i].second;
      if (half * 2 >= total) {
        cut = i + 1;
        break;
      }
      cut = i + 1;
    }
    Box rest(b.begin() + static_cast<long>(cut), b.end());
    b.resize(cut);
    boxes.push_back(rest);
  }
  std::vector<uint32_t> out;
  // Each box becomes its pixel-count-weighted mean colour, rounded per channel.
  for (auto& b : boxes) {
    double s[3] = {0, 0, 0}, n = 0;
    for (auto& [c, w] : b) {
      for (int k = 0; k < 3; ++k) s[k] += channel(c, k) * static_cast<double>(w);
      n += w;
    }
    uint32_t c = 0;
    for (int k = 0; k < 3; ++k) c |= static_cast<uint32_t>(std::lround(s[k] / n)) << (16 - 8 * k);
    out.push_back(c);
  }
  return out;
}

// A 40-byte info header records double the height, because the colour image is followed by a 1-bit
// AND mask. Next comes a colour table of 2^bits entries, stored B,G,R,0 and zero-padded past the
// palette. Both images are stored bottom-up.
std::vector<uint8_t> IconImageDib(const Indexed& img) {
  std::vector<uint8_t> d;
  Put32(&d, 40);
  Put32(&d, static_cast<uint32_t>(img.width));
  Put32(&d, static_cast<uint32_t>(img.height * 2));
  Put16(&d, 1);
  Put16(&d, static_cast<uint32_t>(img.bits));
  Put32(&d, 0);
  // Rows are padded to four bytes. Width 16 at 4 bits gives 8 bytes; the 16-wide mask gives 4
  // bytes and the 40-wide mask 8 bytes.
  const size_t stride = ((static_cast<size_t>(img.width) * img.bits + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(img.width) + 31) / 32) * 4;
  Put32(&d, static_cast<uint32_t>((stride + maskStride) * img.height));
  Put32(&d, 0);
  Put32(&d, 0);
  Put32(&d, 0);
  Put32(&d, 0);
  size_t entries = size_t(1) << img.bits;
  for (size_t i = 0; i < entries; ++i) {
    uint32_t c = i < img.palette.size() ? img.palette[i] : 0;
    d.push_back(c & 0xFF);
    d.push_back((c >> 8) & 0xFF);
    d.push_back((c >> 16) & 0xFF);
    d.push_back(0);
  }
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < img.width; ++x) {
      uint8_t v = img.index[static_cast<size_t>(y) * img.width + x];
      // In 4-bit rows even x takes the high nibble; in 1-bit rows x=0 is the top bit.
      if (img.bits == 8) row[x] = v;
      else if (img.bits == 4) row[x >> 1] |= static_cast<uint8_t>((v & 0xF) << ((x & 1) ? 0 : 4));
      else row[x >> 3] |= static_cast<uint8_t>((v & 1) << (7 - (x & 7)));
    }
    d.insert(d.end(), row.begin(), row.end());
  }
  // A set mask bit marks a transparent pixel, packed from the top bit down.
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < img.width; ++x)
      if (img.mask[static_cast<size_t>(y) * img.width + x]) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    d.insert(d.end(), row.begin(), row.end());
  }
  return d;
}

// False if opening, writing every byte or closing fails.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error; the structures are destroyed and the file closed before
  // returning false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = rgb[static_cast<size_t>(y) * w + x];
      row[x * 3] = (c >> 16) & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = c & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// Grey squares 2*zoom output pixels wide, 24 at zoom 12.
uint32_t Checker(int x, int y, int zoom) { return (((x / (zoom * 2)) + (y / (zoom * 2))) & 1) ? 0xD8D8D8 : 0xF4F4F4; }

}  // namespace

// Below the threshold a pixel gets index 0 with its mask set; otherwise it takes the nearest of
// the 16 fixed colours, without dithering.
Indexed ToStandard16(const Canvas& c, uint32_t matte, float threshold) {
  Indexed out;
  out.width = c.Width();
  out.height = c.Height();
  out.bits = 4;
  out.palette.assign(kStandard16, kStandard16 + 16);
  out.index.resize(static_cast<size_t>(out.width) * out.height);
  out.mask.resize(out.index.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      size_t i = static_cast<size_t>(y) * out.width + x;
      Rgba p = c.At(x, y);
      if (p.a < threshold) {
        out.index[i] = 0;
        out.mask[i] = 1;
        continue;
      }
      out.index[i] = Nearest(out.palette, Settle(p, matte));
      out.mask[i] = 0;
    }
  return out;
}

// Only unmasked pixels feed MedianCut, so the 255 colours are spent on visible pixels.
Indexed To256(const Canvas& c, uint32_t matte, float threshold) {
  Indexed out;
  out.width = c.Width();
  out.height = c.Height();
  out.bits = 8;
  std::vector<uint32_t> colours;
  std::vector<uint32_t> settled(static_cast<size_t>(out.width) * out.height);
  out.mask.resize(settled.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      size_t i = static_cast<size_t>(y) * out.width + x;
      Rgba p = c.At(x, y);
      out.mask[i] = p.a < threshold ? 1 : 0;
      if (!out.mask[i]) {
        settled[i] = Settle(p, matte);
        colours.push_back(settled[i]);
      }
    }
  out.palette.push_back(0x000000);  // index 0: the transparent pixels (black under the mask)
  for (uint32_t p : MedianCut(colours, 255)) out.palette.push_back(p);
  out.index.resize(settled.size());
  // The search starts at 1, so opaque pixels never take index 0, which is kept for masked ones.
  for (size_t i = 0; i < settled.size(); ++i) out.index[i] = out.mask[i] ? 0 : Nearest(out.palette, settled[i], 1);
  return out;
}

// '.' is opaque white, ' ' transparent, '~' masked white (which inverts the screen under an icon
// mask) and any other character opaque black. The width comes from the longest row, and shorter
// rows are padded with spaces.
Indexed FromArt(const std::vector<std::string>& rows) {
  Indexed out;
  out.height = static_cast<int>(rows.size());
  out.width = 0;
  for (auto& r : rows) out.width = std::max(out.width, static_cast<int>(r.size()));
  out.bits = 1;
  out.palette = {0x000000, 0xFFFFFF};
  out.index.resize(static_cast<size_t>(out.width) * out.height);
  out.mask.resize(out.index.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      char ch = x < static_cast<int>(rows[y].size()) ? rows[y][x] : ' ';
      size_t i = static_cast<size_t>(y) * out.width + x;
      out.index[i] = (ch == '.' || ch == '~') ? 1 : 0;
      out.mask[i] = (ch == ' ' || ch == '~') ? 1 : 0;
    }
  return out;
}

// A 14-byte file header and a 40-byte info header come before the pixels. For 640 wide a row is
// 1920 bytes, a multiple of four, so no padding is needed.
bool WriteBmp24(const std::string& path, const Canvas& c, uint32_t matte, int ppm) {
  const int w = c.Width(), h = c.Height();
  const uint32_t stride = ((static_cast<uint32_t>(w) * 24 + 31) / 32) * 4;
  const uint32_t pixels = stride * static_cast<uint32_t>(h);
  std::vector<uint8_t> d;
  d.push_back('B');
  d.push_back('M');
  Put32(&d, 14 + 40 + pixels);
  Put32(&d, 0);
  Put32(&d, 14 + 40);
  Put32(&d, 40);
  Put32(&d, static_cast<uint32_t>(w));
  Put32(&d, static_cast<uint32_t>(h));
  Put16(&d, 1);
  Put16(&d, 24);
  Put32(&d, 0);
  Put32(&d, pixels);
  Put32(&d, static_cast<uint32_t>(ppm));
  Put32(&d, static_cast<uint32_t>(ppm));
  Put32(&d, 0);
  Put32(&d, 0);
  // Rows bottom-up, each pixel stored B,G,R.
  for (int y = h - 1; y >= 0; --y) {
    size_t start = d.size();
    for (int x = 0; x < w; ++x) {
      uint32_t p = Settle(c.At(x, y), matte);
      d.push_back(p & 0xFF);
      d.push_back((p >> 8) & 0xFF);
      d.push_back((p >> 16) & 0xFF);
    }
    while (d.size() - start < stride) d.push_back(0);
  }
  return WriteFile(path, d);
}

// A 6-byte header, then 16-byte entries, then the images. With two images the first offset is
// 6+32=38. A width or height of 256 is stored as 0.
bool WriteIco(const std::string& path, const std::vector<Indexed>& images) {
  std::vector<uint8_t> d;
  Put16(&d, 0);
  Put16(&d, 1);
  Put16(&d, static_cast<uint32_t>(images.size()));
  std::vector<std::vector<uint8_t>> dibs;
  for (const Indexed& img : images) dibs.push_back(IconImageDib(img));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const Indexed& img = images[i];
    d.push_back(static_cast<uint8_t>(img.width >= 256 ? 0 : img.width));
    d.push_back(static_cast<uint8_t>(img.height >= 256 ? 0 : img.height));
    // Colour count 16 for 4-bit and 0 for 8-bit images.
    d.push_back(static_cast<uint8_t>(img.bits < 8 ? (1 << img.bits) : 0));
    d.push_back(0);
    Put16(&d, 1);
    Put16(&d, static_cast<uint32_t>(img.bits));
    Put32(&d, static_cast<uint32_t>(dibs[i].size()));
    Put32(&d, offset);
    offset += static_cast<uint32_t>(dibs[i].size());
  }
  for (auto& dib : dibs) d.insert(d.end(), dib.begin(), dib.end());
  return WriteFile(path, d);
}

// Type 2 marks a cursor. The hotspot takes the entry fields an ICO uses for planes and bit count.
// The single image starts at 22, which is 6+16.
bool WriteCur(const std::string& path, const Indexed& img, int hotX, int hotY) {
  std::vector<uint8_t> dib = IconImageDib(img);
  std::vector<uint8_t> d;
  Put16(&d, 0);
  Put16(&d, 2);
  Put16(&d, 1);
  d.push_back(static_cast<uint8_t>(img.width));
  d.push_back(static_cast<uint8_t>(img.height));
  // Colour count 2, matching the 1-bit images FromArt produces.
  d.push_back(2);
  d.push_back(0);
  Put16(&d, static_cast<uint32_t>(hotX));
  Put16(&d, static_cast<uint32_t>(hotY));
  Put32(&d, static_cast<uint32_t>(dib.size()));
  Put32(&d, 22);
  d.insert(d.end(), dib.begin(), dib.end());
  return WriteFile(path, d);
}

// Nearest-neighbour enlargement. Masked index-0 pixels show the checkerboard, and masked non-black
// ones show it inverted, like screen-inverting cursor pixels.
bool WritePreview(const std::string& path, const Indexed& img, int zoom) {
  int w = img.width * zoom, h = img.height * zoom;
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y / zoom) * img.width + x / zoom;
      uint32_t under = Checker(x, y, zoom);
      uint32_t colour = img.palette[img.index[i]];
      rgb[static_cast<size_t>(y) * w + x] = img.mask[i] ? (colour ? under ^ 0xFFFFFF : under) : colour;
    }
  return WritePng(path, w, h, rgb);
}

bool WritePreview(const std::string& path, const Canvas& c, int zoom, uint32_t matte) {
  int w = c.Width() * zoom, h = c.Height() * zoom;
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgb[static_cast<size_t>(y) * w + x] = Settle(c.At(x / zoom, y / zoom), matte == ~0u ? Checker(x, y, zoom) : matte);
  return WritePng(path, w, h, rgb);
}

}  // namespace assets
