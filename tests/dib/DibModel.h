// A plain model of the image operations, written straight from their arithmetic (a division
// per pixel, byte by byte), to check the library's fast paths against. Images are stored like
// the library's: bottom-up rows of `rowBytes` bytes, row y at stored row height - 1 - y.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Dib.h"

namespace dib_model {

// Holds a picture as plain bytes; the model's own operations all step 3 bytes per pixel, while
// Nearest also writes 4-byte destinations.
struct Image {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 3;
  int rowBytes = 0;
  std::vector<uint8_t> bits;

  // Row 0 is the last stored row: with height 7 it starts at bits + 6 * rowBytes, matching the
  // library's GetRowAddress.
  uint8_t* Row(int y) { return bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes; }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes; }
};

// The pixel bytes of an image object (padding included), as the model sees them.
inline Image FromDib(CDib& dib) {
  Image m;
  m.width = dib.GetWidth();
  m.height = dib.GetHeight();
  // GetBitCount is in bits, so 24 gives 3 bytes a pixel.
  m.bytesPerPixel = dib.GetBitCount() / 8;
  m.rowBytes = dib.GetRowBytes();
  const uint8_t* bits = dib.GetBits();
  // Copies rowBytes x height bytes, so row padding comes along but the spare bytes after the image
  // do not.
  m.bits.assign(bits, bits + static_cast<std::size_t>(dib.GetRowBytes()) * dib.GetHeight());
  return m;
}

inline Image Blank(int width, int height, int bytesPerPixel) {
  Image m;
  m.width = width;
  m.height = height;
  m.bytesPerPixel = bytesPerPixel;
  // Rounds each row up to a multiple of 4 bytes: 5 pixels of 3 bytes make 15, stored as 16.
  m.rowBytes = (bytesPerPixel * width + 3) & ~3;
  m.bits.assign(static_cast<std::size_t>(m.rowBytes) * height, 0);
  return m;
}

inline void Fill(Image& m, COLORREF color) {
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // COLORREF holds red in its low byte and blue in bits 16 to 23; the bytes are stored blue,
      // green, red, and the top byte is dropped.
      uint8_t* p = m.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>((color >> 16) & 0xFF);
      p[1] = static_cast<uint8_t>((color >> 8) & 0xFF);
      p[2] = static_cast<uint8_t>(color & 0xFF);
    }
}

inline void Clear(Image& m) {
  // Only 3 * width bytes per row are zeroed, so padding keeps its value.
  for (int y = 0; y < m.height; ++y) std::memset(m.Row(y), 0, 3 * static_cast<std::size_t>(m.width));
}

inline void ClampDarkLevels(Image& m) {
  for (int y = m.height - 1; y >= 0; --y)
    for (int x = 0; x < m.width; ++x) {
      uint8_t* p = m.Row(y) + 3 * x;
      // Floors blue and red at 8 and green at 4; values at or above the floor are left as they
      // are.
      if (p[0] < 8) p[0] = 8;
      if (p[1] < 4) p[1] = 4;
      if (p[2] < 8) p[2] = 8;
    }
}

inline void FlipVertical(Image& m) {
  std::vector<uint8_t> buffer(3 * static_cast<std::size_t>(m.width));
  // Swaps row i with its mirror for the first height / 2 rows; with an odd height the middle row
  // stays, and padding bytes are not moved.
  for (int i = 0; i < m.height / 2; ++i) {
    std::memcpy(buffer.data(), m.Row(i), buffer.size());
    std::memcpy(m.Row(i), m.Row(m.height - 1 - i), buffer.size());
    std::memcpy(m.Row(m.height - 1 - i), buffer.data(), buffer.size());
  }
}

inline void FlipHorizontal(Image& m) {
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width / 2; ++x)
      for (int c = 0; c < 3; ++c) std::swap(m.Row(y)[3 * x + c], m.Row(y)[3 * (m.width - 1 - x) + c]);
}

inline void FillCheckerboard(Image& m) {
  const int n = m.width > m.height ? m.width : m.height;
  // Both axes use the bands of the longer side n: band(i) is bit 4 of 255 * i / n, so with n = 32
  // it is 0 for i 0 to 2 and 1 from i 3 (255 * 3 / 32 = 23); pixels whose column and row bands
  // match are white (255), others grey (200).
  auto band = [n](int i) { return (static_cast<int64_t>(255) * i / n >> 4) & 1; };
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) std::memset(m.Row(y) + 3 * x, band(x) == band(y) ? 255 : 200, 3);
}

namespace detail {

inline RECT Clip(RECT* r, int width, int height) {
  // With no rectangle the whole image, inclusive of its last column and row, is used; otherwise
  // only sides past the edges are pulled in, and the caller's rectangle is changed too.
  RECT out = {0, 0, width - 1, height - 1};
  if (!r) return out;
  if (r->left < 0) r->left = 0;
  if (r->top < 0) r->top = 0;
  if (r->right > width - 1) r->right = width - 1;
  if (r->bottom > height - 1) r->bottom = height - 1;
  return *r;
}

inline void Nearest(const Image& src, Image& dest, const RECT& s, const RECT& d) {
  const int sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
  const int dw = d.right - d.left + 1, dh = d.bottom - d.top + 1;
  for (int j = d.top; j <= d.bottom; ++j) {
    // Maps each destination pixel back by truncating division: a 3-wide source on 6 destination
    // columns gives source columns 0, 0, 1, 1, 2, 2.
    const int sy = s.top + static_cast<int>(static_cast<int64_t>(sh) * (j - d.top) / dh);
    for (int n = 0; n < dw; ++n) {
      const int sx = s.left + static_cast<int>(static_cast<int64_t>(sw) * n / dw);
      const uint8_t* sp = src.Row(sy) + 3 * sx;
      uint8_t* dp = dest.Row(j) + dest.bytesPerPixel * (d.left + n);
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
      if (dest.bytesPerPixel == 4) dp[3] = 0;
    }
  }
}

inline Image Average(const Image& src, const RECT& s, int tw, int th) {
  Image t = Blank(tw, th, 3);
  const int sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
  std::vector<uint64_t> sums(3 * static_cast<std::size_t>(tw) * th), counts(static_cast<std::size_t>(tw) * th);
  for (int r = 0; r < sh; ++r) {
    // Each source pixel adds into the target cell it falls in: with 4 source rows and 2 target
    // rows, rows 0 and 1 go to cell 0 and rows 2 and 3 to cell 1.
    const int e = static_cast<int>(static_cast<int64_t>(th) * r / sh);
    for (int c = 0; c < sw; ++c) {
      const int k = static_cast<int>(static_cast<int64_t>(tw) * c / sw);
      const uint8_t* p = src.Row(s.top + r) + 3 * (s.left + c);
      for (int ch = 0; ch < 3; ++ch) sums[3 * (static_cast<std::size_t>(e) * tw + k) + ch] += p[ch];
      ++counts[static_cast<std::size_t>(e) * tw + k];
    }
  }
  for (int e = 0; e < th; ++e)
    for (int k = 0; k < tw; ++k)
      for (int ch = 0; ch < 3; ++ch) {
        const std::size_t i = static_cast<std::size_t>(e) * tw + k;
        // Means truncate; counts are non-zero because Average is only reached when the source is
        // at least as large as the target in both directions.
        t.Row(e)[3 * k + ch] = static_cast<uint8_t>(sums[3 * i + ch] / counts[i]);
      }
  return t;
}

}  // namespace detail

// The scaled copy: clipping, the choice, the nearest mapping and the averaging, literally.
// The rectangles are inclusive and clipped in place like the library's.
inline void CopyRegion(const Image& src, Image& dest, RECT* pSrcRect, RECT* pDestRect, bool nearest) {
  const RECT s = detail::Clip(pSrcRect, src.width, src.height);
  const RECT d = detail::Clip(pDestRect, dest.width, dest.height);
  // In 64 bits: a side left unclipped may be anywhere down to INT_MIN.
  auto empty = [](const RECT& r) {
    return static_cast<int64_t>(r.right) - r.left < 0 || static_cast<int64_t>(r.bottom) - r.top < 0;
  };
  if (empty(s) || empty(d)) return;
  const int sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
  const int dw = d.right - d.left + 1, dh = d.bottom - d.top + 1;
  // Destinations other than 3 or 4 bytes a pixel are left untouched.
  if (dest.bytesPerPixel != 3 && dest.bytesPerPixel != 4) return;
  // Equal sizes, a requested nearest copy, or enlargement on either axis use the nearest mapping;
  // only a reduction on both axes averages first.
  if ((sw == dw && sh == dh) || nearest || sw < dw || sh < dh) {
    detail::Nearest(src, dest, s, d);
    return;
  }
  const Image t = detail::Average(src, s, dw, dh);
  // The averaged picture already has the destination size, so this last step copies it one to one
  // into place.
  detail::Nearest(t, dest, RECT{0, 0, dw - 1, dh - 1}, d);
}

}  // namespace dib_model
