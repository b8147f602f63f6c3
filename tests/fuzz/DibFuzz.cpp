// Fuzz target: the image library against its plain model (tests/dib/DibModel.h). The bytes
// are a seed for the pixels, the sizes of a source (24-bit) and a destination (24, 32, 8 or
// 16-bit) image, then a list of operations:
//   Create with any size (bad ones included: zero, negative, INT_MIN, INT_MAX, too large for
//   32-bit arithmetic), Fill, Clear, FlipVertical, FlipHorizontal, FillCheckerboard,
//   ClampDarkLevels, GetPixel and GetRowAddress anywhere, and CopyRegion both ways with
//   rectangles anywhere (null, inverted, out of range, INT_MIN and INT_MAX sides) by nearest
//   neighbour or averaging; any of them with a failing allocation.
// After each operation every byte of both images (row padding included), the rectangles the
// copy clipped in place and the header fields must be what the model says; an operation
// whose allocation failed leaves the images unchanged; no block of the library outlives the
// run. Sides stay at 300 or less so that a run is fast.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "DibModel.h"
#include "DibRGB24.h"
#include "DibTestImages.h"
#include "DibTesting.h"
#include "FuzzInput.h"

namespace {

constexpr int kMaxSide = 300;
constexpr int kMaxOperations = 24;

// Sides that Create must refuse without allocating, or (paired with a small side) accept.
constexpr int kOddSides[] = {0, -1, -300, INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, 0x40000000, 0x2AAAAAAB, 0x15555556, 46341, 65536};
// Rectangle sides beyond the image.
constexpr int kOddCoordinates[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, -2, 0x40000000, -0x40000000};

// A small generator for pixel bytes, so that an input needs few bytes for whole images.
class Noise {
 public:
  explicit Noise(uint32_t seed) : m_state(seed | 1) {}
  uint8_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<uint8_t>(m_state >> 8);
  }

 private:
  uint32_t m_state;
};

// One image of the run with its model; `held` false while the object holds no image.
struct Slot {
  std::unique_ptr<CDib> dib;
  dib_model::Image model;
  bool held = false;
};

int64_t RowBytes(int64_t width, int bytesPerPixel) { return (bytesPerPixel * width + 3) & ~int64_t{3}; }

// What Create answers: a block of header and pixels whose size fits an int.
bool CreateShouldWork(int width, int height, int bytesPerPixel) {
  if (width <= 0 || height <= 0) return false;
  // Both factors are below 2^33 and 2^31: the product fits unsigned 64 bits.
  const uint64_t image = static_cast<uint64_t>(RowBytes(width, bytesPerPixel)) * static_cast<uint64_t>(height);
  return image <= static_cast<uint64_t>(INT_MAX) - sizeof(BITMAPINFO);
}

int Side(fuzz::Input& in) {
  const uint8_t kind = in.U8();
  if (kind < 200) return 1 + kind % 24;
  if (kind < 240) return in.Range(1, kMaxSide);
  return kOddSides[in.U8() % (sizeof(kOddSides) / sizeof(kOddSides[0]))];
}

int Coordinate(fuzz::Input& in, int side) {
  const uint8_t kind = in.U8();
  if (kind < 224) return static_cast<int>(kind % (side + 8)) - 4;
  if (kind < 240) return in.Range(-kMaxSide, 2 * kMaxSide);
  return kOddCoordinates[in.U8() % (sizeof(kOddCoordinates) / sizeof(kOddCoordinates[0]))];
}

void Randomize(Slot& slot, Noise& noise) {
  if (!slot.held) return;
  BYTE* bits = slot.dib->GetBits();
  for (uint8_t& b : slot.model.bits) b = noise.Next();
  std::memcpy(bits, slot.model.bits.data(), slot.model.bits.size());
}

// The object's header and every pixel byte against the model.
void Check(Slot& slot) {
  CDib& dib = *slot.dib;
  if (!slot.held) {
    FUZZ_CHECK(dib.GetInfo() == nullptr && dib.GetBits() == nullptr && dib.GetRowAddress(0) == nullptr);
    FUZZ_CHECK(dib.GetWidth() == -1 && dib.GetHeight() == -1 && dib.GetBitCount() == -1);
    return;
  }
  const dib_model::Image& m = slot.model;
  FUZZ_CHECK(dib.GetWidth() == m.width && dib.GetHeight() == m.height && dib.GetBitCount() == 8 * m.bytesPerPixel);
  FUZZ_CHECK(dib.GetRowBytes() == m.rowBytes && dib.GetImageSize() == static_cast<int>(m.bits.size()));
  FUZZ_CHECK(std::memcmp(dib.GetBits(), m.bits.data(), m.bits.size()) == 0);
}

// Create with a size from the input; the model follows what Create must do. A refused size
// must be refused before any allocation; with `mayFail` an allocation may fail, and the
// object is then empty as well.
void Recreate(Slot& slot, int width, int height, Noise& noise, bool mayFail) {
  const int bytesPerPixel = slot.model.bytesPerPixel;
  const bool works = CreateShouldWork(width, height, bytesPerPixel);
  // A size that works but is large would only take time and memory: not asked. The test
  // image class of other bit counts takes only sizes that work.
  if (works && (width > kMaxSide || height > kMaxSide)) return;
  if (!works && bytesPerPixel != 3) return;
  const long allocationsBefore = dib_test::AllocationCount();
  const bool made = slot.dib->Create(width, height) != FALSE;
  if (!works) FUZZ_CHECK(!made && dib_test::AllocationCount() == allocationsBefore);
  if (works && !made) FUZZ_CHECK(mayFail);
  slot.held = made;
  slot.model = made ? dib_model::Blank(width, height, bytesPerPixel) : dib_model::Image{0, 0, bytesPerPixel, 0, {}};
  // The block is not cleared: its pixels are set here.
  Randomize(slot, noise);
}

// A rectangle from the input, or null.
RECT* MakeRect(fuzz::Input& in, RECT* r, int width, int height) {
  if ((in.U8() & 7) == 0) return nullptr;
  r->left = Coordinate(in, width);
  r->top = Coordinate(in, height);
  r->right = Coordinate(in, width);
  r->bottom = Coordinate(in, height);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// CopyRegion from `from` (24-bit) into `to`, checked against the model.
void CopyRegion(fuzz::Input& in, Slot& from, Slot& to) {
  RECT src, dest;
  RECT* pSrc = MakeRect(in, &src, from.model.width, from.model.height);
  RECT* pDest = MakeRect(in, &dest, to.model.width, to.model.height);
  const BOOL nearest = in.Bool();
  RECT modelSrc = src, modelDest = dest;
  from.dib->CopyRegion(to.dib.get(), pSrc, pDest, 0, nearest);
  if (!from.held || !to.held) return;  // nothing to copy from or into
  dib_model::CopyRegion(from.model, to.model, pSrc ? &modelSrc : nullptr, pDest ? &modelDest : nullptr, nearest);
  if (pSrc) FUZZ_CHECK(SameRect(src, modelSrc));
  if (pDest) FUZZ_CHECK(SameRect(dest, modelDest));
}

// GetPixel and GetRowAddress at a place from the input, inside or not.
void Probe(fuzz::Input& in, Slot& slot) {
  const int x = Coordinate(in, slot.model.width), y = Coordinate(in, slot.model.height);
  CDib& dib = *slot.dib;
  const bool inside = slot.held && x >= 0 && y >= 0 && x < slot.model.width && y < slot.model.height;
  BYTE* row = dib.GetRowAddress(y);
  FUZZ_CHECK((row != nullptr) == (slot.held && y >= 0 && y < slot.model.height));
  if (row) FUZZ_CHECK(row == dib.GetBits() + static_cast<size_t>(slot.model.height - 1 - y) * slot.model.rowBytes);
  if (slot.model.bytesPerPixel != 3) return;
  COLORREF expected = 0;
  if (inside) {
    const uint8_t* p = slot.model.Row(y) + 3 * x;
    expected = (static_cast<COLORREF>(p[0]) << 16) | (static_cast<COLORREF>(p[1]) << 8) | p[2];
  }
  FUZZ_CHECK(dib.GetPixel(x, y) == expected);
}

// One whole-image operation on a 24-bit image, on the object and on the model.
void Transform(uint8_t which, fuzz::Input& in, Slot& slot) {
  CDib& dib = *slot.dib;
  dib_model::Image& m = slot.model;
  switch (which) {
    case 0: {
      const COLORREF color = in.U32();
      dib.Fill(color);
      if (slot.held) dib_model::Fill(m, color);
      break;
    }
    case 1:
      dib.Clear();
      if (slot.held) dib_model::Clear(m);
      break;
    case 2:
      dib.FlipVertical();
      if (slot.held) dib_model::FlipVertical(m);
      break;
    case 3:
      dib.FlipHorizontal();
      if (slot.held) dib_model::FlipHorizontal(m);
      break;
    case 4:
      dib.FillCheckerboard();
      if (slot.held) dib_model::FillCheckerboard(m);
      break;
    default:
      FUZZ_CHECK(dib.ClampDarkLevels());
      if (slot.held) dib_model::ClampDarkLevels(m);
      break;
  }
}

std::unique_ptr<CDib> NewImage(int bitCount) {
  if (bitCount == 24) return std::make_unique<CDibRGB24>();
  return std::make_unique<dib_testing::CDibAnyDepth>(bitCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int blocksBefore = dib_test::LiveBlocks();
  {
    Noise noise(in.U32());
    constexpr int kDestBits[] = {24, 32, 24, 32, 8, 16};
    Slot images[2];
    images[0].dib = NewImage(24);
    images[0].model.bytesPerPixel = 3;
    const int destBits = kDestBits[in.U8() % 6];
    images[1].dib = NewImage(destBits);
    images[1].model.bytesPerPixel = destBits / 8;
    for (Slot& slot : images) {
      const int w = Side(in), h = Side(in);
      Recreate(slot, w, h, noise, false);
      Check(slot);
    }

    for (int n = 0; n < kMaxOperations && !in.Empty(); ++n) {
      const uint8_t op = in.U8();
      // Bit 7: the operation runs with its k-th allocation failing (k from the next byte).
      const int failAt = (op & 0x80) ? 1 + in.U8() % 3 : 0;
      Slot& a = images[(op >> 4) & 1];
      Slot& other = images[1 - ((op >> 4) & 1)];
      const std::vector<uint8_t> bytesA = a.model.bits, bytesOther = other.model.bits;
      const long allocationsBefore = dib_test::AllocationCount();
      dib_test::FailAllocation(failAt);
      switch (op & 0x0F) {
        case 0: case 1: case 2: case 3: case 4: case 5:
          if (a.model.bytesPerPixel == 3) Transform(op & 0x0F, in, a);
          break;
        case 6: case 7: case 8:
          if (a.model.bytesPerPixel == 3) CopyRegion(in, a, other);
          break;
        case 9: {
          const int w = Side(in), h = Side(in);
          Recreate(a, w, h, noise, failAt > 0);
          break;
        }
        case 10:
          Probe(in, a);
          break;
        default:
          Randomize(a, noise);
          break;
      }
      const bool failed = failAt > 0 && dib_test::AllocationCount() - allocationsBefore >= failAt;
      dib_test::FailAllocation(0);
      if (failed && (op & 0x0F) <= 8) {
        // The operation stopped at its failed allocation before changing anything.
        a.model.bits = bytesA;
        other.model.bits = bytesOther;
      }
      Check(a);
      Check(other);
    }
  }
  FUZZ_CHECK(dib_test::LiveBlocks() == blocksBefore);
  return 0;
}
