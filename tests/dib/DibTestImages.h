// Helpers of the image tests: an image class of any bit count (for destinations other than
// 24-bit), random pictures, and the bytes of a whole block.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Dib.h"
#include "DibAlloc.h"
#include "DibRGB24.h"

namespace dib_testing {

// A CDib with `bitCount`-bit pixels in the same block layout (rows padded to 4 bytes,
// bottom-up); it only holds pixels, its operations are the CDib defaults.
class CDibAnyDepth : public CDib {
 public:
  explicit CDibAnyDepth(int bitCount) : m_bitCount(bitCount) {}
  BOOL Create(int width, int height) override {
    Free();
    const int rowBytes = (m_bitCount / 8 * width + 3) & ~3;
    m_pBlock = static_cast<BITMAPINFO*>(dib_internal::AllocBlock(sizeof(BITMAPINFO) + rowBytes * height));
    if (!m_pBlock) return FALSE;
    std::memset(m_pBlock, 0, sizeof(BITMAPINFO));
    m_pBlock->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    m_pBlock->bmiHeader.biWidth = width;
    m_pBlock->bmiHeader.biHeight = height;
    m_pBlock->bmiHeader.biPlanes = 1;
    m_pBlock->bmiHeader.biBitCount = static_cast<WORD>(m_bitCount);
    return TRUE;
  }
  int GetRowBytes() override { return m_pBlock ? (m_bitCount / 8 * GetWidth() + 3) & ~3 : 0; }
  int GetImageSize() override { return GetRowBytes() * (m_pBlock ? GetHeight() : 0); }
  BYTE* GetBits() override { return m_pBlock ? reinterpret_cast<BYTE*>(m_pBlock) + sizeof(BITMAPINFOHEADER) : nullptr; }
  BYTE* GetRowAddress(int y) override {
    if (!m_pBlock || y < 0 || y >= GetHeight()) return nullptr;
    return GetBits() + static_cast<std::size_t>(GetHeight() - 1 - y) * GetRowBytes();
  }
  void CopyRegion(CDib*, RECT*, RECT*, int, BOOL) override {}
  DWORD ReservedQueryA() override { return 0; }
  DWORD ReservedQueryB() override { return 0; }
  int Paint(CDC*, int, int, int, int, UINT, DWORD) override { return 0; }
  int Draw(CDC*, int, int, int, int, UINT, DWORD) override { return 0; }
  int PaintRegion(CDC*, int, int, int, int, int, int, int, int, UINT, DWORD) override { return 0; }
  int DrawRegion(CDC*, int, int, int, int, int, int, int, int, UINT, DWORD) override { return 0; }

 private:
  int m_bitCount;
};

// Every byte of the pixel area, padding included, random.
inline void Randomize(CDib& dib, std::mt19937& rng) {
  BYTE* bits = dib.GetBits();
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < dib.GetImageSize(); ++i) bits[i] = static_cast<BYTE>(byte(rng));
}

// The whole block: header, pixels with padding, and the 4 bytes after them.
inline std::vector<uint8_t> BlockBytes(CDib& dib) {
  const uint8_t* block = reinterpret_cast<const uint8_t*>(dib.GetInfo());
  if (!block) return {};
  return std::vector<uint8_t>(block, block + sizeof(BITMAPINFO) + dib.GetImageSize());
}

inline std::vector<uint8_t> PixelBytes(CDib& dib) {
  const uint8_t* bits = dib.GetBits();
  return std::vector<uint8_t>(bits, bits + dib.GetImageSize());
}

}  // namespace dib_testing
