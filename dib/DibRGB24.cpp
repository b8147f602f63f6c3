// CDibRGB24: the block, row and pixel addressing, the whole-image transformations and drawing.
// The scaled region copy is in DibRGB24Copy.cpp.
#include "DibRGB24.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "DibAlloc.h"
#include "DibKernels.h"

IMPLEMENT_DYNAMIC(CDibRGB24, CDib)

namespace {

constexpr int kBytesPerPixel = 3;
constexpr WORD kBitCount = 24;
// Fills larger than this bypass the caches: the image would not stay in them anyway.
constexpr std::size_t kStreamingBytes = std::size_t{8} << 20;
// The dark-level floors of ClampDarkLevels.
constexpr int kFloorBlueRed = 8;
constexpr int kFloorGreen = 4;
constexpr BYTE kCheckerWhite = 255;
constexpr BYTE kCheckerGrey = 200;
constexpr int kCheckerBands = 16;

// Row bytes of a 24-bit row: 3 x width rounded up to a multiple of 4.
int64_t RowBytesFor(int64_t width) { return (kBytesPerPixel * width + 3) & ~int64_t{3}; }

}  // namespace

CDibRGB24::CDibRGB24() {}

CDibRGB24::~CDibRGB24() {}

// ---------------------------------------------------------------------------------------
// Block and geometry
// ---------------------------------------------------------------------------------------

BOOL CDibRGB24::Create(int width, int height) {
  Free();
  if (width <= 0 || height <= 0) return FALSE;
  const int64_t rowBytes = RowBytesFor(width);
  // The image size is reported as an int and the block size computed in 32 bits. Compared
  // by division: rowBytes x height itself can pass 64 bits (INT_MAX x INT_MAX pixels).
  const int64_t mostBytes = INT_MAX - static_cast<int64_t>(sizeof(BITMAPINFO));
  if (rowBytes > mostBytes / height) return FALSE;
  const int64_t imageSize = rowBytes * height;
  m_pBlock = static_cast<BITMAPINFO*>(dib_internal::AllocBlock(static_cast<std::size_t>(imageSize) + sizeof(BITMAPINFO)));
  if (!m_pBlock) return FALSE;
  BITMAPINFOHEADER& h = m_pBlock->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = kBitCount;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(imageSize);
  h.biXPelsPerMeter = 0;
  h.biYPelsPerMeter = 0;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  return TRUE;
}

BYTE* CDibRGB24::GetBits() {
  if (!m_pBlock) return nullptr;
  return reinterpret_cast<BYTE*>(m_pBlock) + m_pBlock->bmiHeader.biSize;
}

int CDibRGB24::GetRowBytes() { return static_cast<int>(RowBytesFor(GetWidth())); }

int CDibRGB24::GetImageSize() { return GetRowBytes() * (m_pBlock ? GetHeight() : 0); }

BYTE* CDibRGB24::GetRowAddress(int y) {
  if (!m_pBlock || y < 0 || y >= GetHeight()) return nullptr;
  return GetBits() + static_cast<std::size_t>(GetHeight() - 1 - y) * static_cast<std::size_t>(GetRowBytes());
}

DWORD CDibRGB24::ReservedQueryA() { return 0; }
DWORD CDibRGB24::ReservedQueryB() { return 0; }

// ---------------------------------------------------------------------------------------
// Pixels and transformations
// ---------------------------------------------------------------------------------------

namespace {

// Calls fn(pointer, bytes) over the pixel bytes of every row, padding left out: the whole image
// at once when the rows have no padding, otherwise row by row.
template <class Fn>
void ForEachPixelSpan(CDibRGB24& dib, Fn fn) {
  const int width = dib.GetWidth();
  const int height = dib.GetHeight();
  const std::size_t rowPixelBytes = static_cast<std::size_t>(kBytesPerPixel) * width;
  if (static_cast<std::size_t>(dib.GetRowBytes()) == rowPixelBytes) {
    fn(dib.GetBits(), rowPixelBytes * height);
    return;
  }
  for (int y = height - 1; y >= 0; --y) fn(dib.GetRowAddress(y), rowPixelBytes);
}

}  // namespace

COLORREF CDibRGB24::GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  const BYTE* p = GetRowAddress(y) + kBytesPerPixel * x;
  return (static_cast<COLORREF>(p[0]) << 16) | (static_cast<COLORREF>(p[1]) << 8) | p[2];
}

void CDibRGB24::Fill(COLORREF color) {
  if (!m_pBlock) return;
  const BYTE blue = static_cast<BYTE>(color >> 16);
  const BYTE green = static_cast<BYTE>(color >> 8);
  const BYTE red = static_cast<BYTE>(color);
  const bool streaming = static_cast<std::size_t>(GetImageSize()) > kStreamingBytes;
  ForEachPixelSpan(*this, [&](BYTE* p, std::size_t bytes) {
    dib_internal::FillPixels(p, bytes, blue, green, red, streaming);
  });
}

void CDibRGB24::Clear() {
  if (!m_pBlock) return;
  ForEachPixelSpan(*this, [](BYTE* p, std::size_t bytes) { std::memset(p, 0, bytes); });
}

BOOL CDibRGB24::ClampDarkLevels() {
  if (!m_pBlock) return TRUE;
  BYTE blueRed[256];
  BYTE green[256];
  for (int v = 0; v < 256; ++v) {
    blueRed[v] = static_cast<BYTE>(v >= kFloorBlueRed ? v : kFloorBlueRed);
    green[v] = static_cast<BYTE>(v >= kFloorGreen ? v : kFloorGreen);
  }
  // Stored rows in memory order: from the bottom row (height - 1) up to row 0.
  ForEachPixelSpan(*this, [&](BYTE* p, std::size_t bytes) { dib_internal::ClampPixels(p, bytes, blueRed, green); });
  return TRUE;
}

void CDibRGB24::FlipVertical() {
  if (!m_pBlock) return;
  const int height = GetHeight();
  const int half = height / 2;
  const std::size_t rowPixelBytes = static_cast<std::size_t>(kBytesPerPixel) * GetWidth();
  BYTE* buffer = static_cast<BYTE*>(dib_internal::AllocBlock(rowPixelBytes));
  if (!buffer) return;
  for (int i = 0; i < half; ++i)
    dib_internal::SwapRows(GetRowAddress(i), GetRowAddress(height - 1 - i), rowPixelBytes, buffer, rowPixelBytes);
  dib_internal::FreeBlock(buffer);
}

void CDibRGB24::FlipHorizontal() {
  if (!m_pBlock) return;
  const int width = GetWidth();
  // Rows in memory order (from the bottom row up); each stays in its place.
  for (int y = GetHeight() - 1; y >= 0; --y) dib_internal::MirrorRow(GetRowAddress(y), width);
}

void CDibRGB24::FillCheckerboard() {
  if (!m_pBlock) return;
  const int width = GetWidth();
  const int height = GetHeight();
  const int n = width > height ? width : height;
  int32_t* band = dib_internal::AllocArray<int32_t>(static_cast<std::size_t>(n));
  if (!band) return;
  // Band of each index: bit 4 of 255 i / n, so the longer side splits into 16 bands.
  for (int i = 0; i < n; ++i) band[i] = static_cast<int32_t>((int64_t{255} * i / n) >> 4) & 1;
  // The bands along a row as runs of bytes, and the level of each run for rows of band 0 and 1.
  uint32_t ends[kCheckerBands];
  BYTE levels[2][kCheckerBands];
  int runCount = 0;
  for (int x = 0; x < width; ++x) {
    if (runCount == 0 || band[x] != band[x - 1]) {
      levels[0][runCount] = band[x] == 0 ? kCheckerWhite : kCheckerGrey;
      levels[1][runCount] = band[x] == 1 ? kCheckerWhite : kCheckerGrey;
      ++runCount;
    }
    ends[runCount - 1] = static_cast<uint32_t>(kBytesPerPixel) * (x + 1);
  }
  const bool streaming = static_cast<std::size_t>(GetImageSize()) > kStreamingBytes;
  for (int y = height - 1; y >= 0; --y) dib_internal::FillRuns(GetRowAddress(y), ends, levels[band[y]], runCount, streaming);
  dib_internal::FreeBlock(band);
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

int CDibRGB24::Paint(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) {
  return PaintRegion(pDC, x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), colorUse, rop);
}

int CDibRGB24::Draw(CDC* pDC, int x, int y, int cx, int cy, UINT colorUse, DWORD rop) {
  return DrawRegion(pDC, x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), colorUse, rop);
}

int CDibRGB24::PaintRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc,
                           int cySrc, UINT colorUse, DWORD rop) {
  return DrawRegion(pDC, xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc, colorUse, rop);
}

int CDibRGB24::DrawRegion(CDC* pDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc,
                          int cySrc, UINT colorUse, DWORD rop) {
  if (!m_pBlock || !pDC) return 0;
  pDC->SetStretchBltMode(COLORONCOLOR);
  if (cxDest == cxSrc && cyDest == cySrc) {
    return ::SetDIBitsToDevice(pDC->m_hDC, xDest, yDest, static_cast<DWORD>(cxDest), static_cast<DWORD>(cyDest), xSrc,
                               ySrc, 0, static_cast<UINT>(GetHeight()), GetBits(), GetInfo(), colorUse);
  }
  return ::StretchDIBits(pDC->m_hDC, xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc, GetBits(), GetInfo(),
                         colorUse, rop);
}
