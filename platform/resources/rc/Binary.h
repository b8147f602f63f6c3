// Little-endian byte building for the resource formats, and the readers of the image files
// that scripts name (.bmp, .ico, .cur), which check every size, offset and count first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ByteWriter {
 public:
  void U8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Bytes(const std::vector<uint8_t>& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
  void Bytes(const uint8_t* b, size_t n) { m_bytes.insert(m_bytes.end(), b, b + n); }
  // UTF-8 text as UTF-16LE with its terminating zero.
  void WideString(const std::string& utf8);
  void Align4() {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
  }
  void PutU16At(size_t at, uint32_t v) {
    m_bytes[at] = static_cast<uint8_t>(v & 0xFF);
    m_bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  size_t Size() const { return m_bytes.size(); }
  const std::vector<uint8_t>& Data() const { return m_bytes; }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

// UTF-8 to UTF-16 code units; a byte that is not part of valid UTF-8 stands for itself
// (as in Latin-1).
std::vector<uint16_t> ToUtf16(const std::string& utf8);

// The DIB of a .bmp file (its file header removed; header, colour table and pixels packed
// together). Throws Error with `what` in front of the reason.
std::vector<uint8_t> ReadBitmapFile(const std::vector<uint8_t>& file, const std::string& what);

struct IconFileImage {
  int width = 0;   // pixels
  int height = 0;  // pixels (half the DIB's stored height)
  int colorCount = 0;
  int bitCount = 0;
  int hotX = 0, hotY = 0;  // cursors
  std::vector<uint8_t> dib;
};

// The images of an .ico (cursor false) or .cur (cursor true) file. Throws Error.
std::vector<IconFileImage> ReadIconFile(const std::vector<uint8_t>& file, bool cursor, const std::string& what);

}  // namespace rc
