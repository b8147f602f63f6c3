// CDibRGB24: the block, its geometry, pixels and the whole-image transformations, checked
// byte by byte, against the plain model on random pictures, and under failing allocations.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "DibModel.h"
#include "DibRGB24.h"
#include "DibTestImages.h"
#include "DibTesting.h"

using dib_testing::BlockBytes;
using dib_testing::PixelBytes;
using dib_testing::Randomize;

namespace {

// Address of pixel (x, y) with rows counted from the top as GetRowAddress does; its first byte is
// blue.
const uint8_t* StoredPixel(CDibRGB24& dib, int x, int y) { return dib.GetRowAddress(y) + 3 * x; }

// An image whose pixel bytes, padding and spare bytes are all set to `marker`.
void CreateMarked(CDibRGB24& dib, int width, int height, uint8_t marker) {
  ASSERT_TRUE(dib.Create(width, height));
  // The extra 4 bytes reach the spare bytes that follow the image inside the block, so tests can
  // see whether an operation writes past the pixels.
  std::memset(dib.GetBits(), marker, dib.GetImageSize() + 4);
}

// ---------------------------------------------------------------------------------------
// Without an image
// ---------------------------------------------------------------------------------------

TEST(DibEmpty, ReportsNoImage) {
  CDibRGB24 dib;
  // An empty object reports -1 for its sizes and depth but 0 for its byte counts, and null for the
  // pointers asked for here.
  EXPECT_EQ(dib.GetWidth(), -1);
  EXPECT_EQ(dib.GetHeight(), -1);
  EXPECT_EQ(dib.GetBitCount(), -1);
  EXPECT_EQ(dib.GetInfo(), nullptr);
  EXPECT_EQ(dib.GetBits(), nullptr);
  EXPECT_EQ(dib.GetRowAddress(0), nullptr);
  EXPECT_EQ(dib.GetRowBytes(), 0);
  EXPECT_EQ(dib.GetImageSize(), 0);
  EXPECT_EQ(dib.GetPixel(0, 0), 0u);
  EXPECT_EQ(dib.ReservedOperation(7), 0);
  EXPECT_EQ(dib.ReservedQueryA(), 0u);
  EXPECT_EQ(dib.ReservedQueryB(), 0u);
}

TEST(DibEmpty, OperationsChangeNothingAndDrawNothing) {
  CDibRGB24 dib;
  // Counting live blocks before and after shows that no operation on an empty object leaves a
  // block behind.
  const int before = dib_test::LiveBlocks();
  dib.Clear();
  dib.Fill(RGB(1, 2, 3));
  dib.FlipVertical();
  dib.FlipHorizontal();
  dib.FillCheckerboard();
  // On an empty image the floor still reports success, unlike the base class's FALSE below.
  EXPECT_EQ(dib.ClampDarkLevels(), TRUE);
  // A framework DC with no handle attached; each draw of the empty image is expected to return 0.
  CDC dc;
  EXPECT_EQ(dib.Draw(&dc, 0, 0, 10, 10, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.Paint(&dc, 0, 0, 10, 10, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.DrawRegion(&dc, 0, 0, 10, 10, 0, 0, 5, 5, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.PaintRegion(&dc, 0, 0, 10, 10, 0, 0, 5, 5, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(dib.GetInfo(), nullptr);
  EXPECT_EQ(dib_test::LiveBlocks(), before);
}

// The CDib defaults that CDibRGB24 replaces.
TEST(DibEmpty, BaseClassDefaults) {
  // An 8-bit image, whose pixels are set to 0x5A so that any write by the base versions would
  // show.
  dib_testing::CDibAnyDepth dib(8);
  ASSERT_TRUE(dib.Create(4, 4));
  std::memset(dib.GetBits(), 0x5A, dib.GetImageSize());
  const auto before = PixelBytes(dib);
  EXPECT_EQ(dib.GetPixel(0, 0), 0u);
  EXPECT_EQ(dib.ClampDarkLevels(), FALSE);
  EXPECT_EQ(dib.ReservedOperation(1), 0);
  dib.Clear();
  dib.FlipVertical();
  dib.FlipHorizontal();
  dib.Fill(RGB(1, 2, 3));
  dib.FillCheckerboard();
  // The base versions of the operations leave every pixel byte as it was.
  EXPECT_EQ(PixelBytes(dib), before);
  EXPECT_EQ(dib.GetBitCount(), 8);
}

// ---------------------------------------------------------------------------------------
// The block
// ---------------------------------------------------------------------------------------

TEST(DibCreate, HeaderAndSizesOf640x430) {
  CDibRGB24 dib;
  const int before = dib_test::LiveBlocks();
  ASSERT_TRUE(dib.Create(640, 430));
  EXPECT_EQ(dib_test::LiveBlocks(), before + 1);
  const BITMAPINFOHEADER& h = dib.GetInfo()->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 640);
  EXPECT_EQ(h.biHeight, 430);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
  // 640 pixels of 3 bytes make 1920 bytes, already a multiple of 4, and 1920 x 430 = 825600.
  EXPECT_EQ(h.biSizeImage, 825600u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(dib.GetRowBytes(), 1920);
  EXPECT_EQ(dib.GetImageSize(), 825600);
  EXPECT_EQ(dib.GetBitCount(), 24);
  EXPECT_EQ(dib.GetWidth(), 640);
  EXPECT_EQ(dib.GetHeight(), 430);
  // The pixels start right after the 40-byte header, in the same block.
  EXPECT_EQ(dib.GetBits(), reinterpret_cast<BYTE*>(dib.GetInfo()) + 40);
  dib.Free();
  EXPECT_EQ(dib.GetInfo(), nullptr);
  EXPECT_EQ(dib_test::LiveBlocks(), before);
}

TEST(DibCreate, BlockIsImagePlus44Bytes) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(640, 430));
  // 825600 image bytes plus the 40-byte header and 4 spare bytes.
  EXPECT_EQ(dib_test::LastAllocationBytes(), 825600u + 44u);
  // The whole block is addressable: header, image, and the 4 spare bytes at its end.
  BYTE* block = reinterpret_cast<BYTE*>(dib.GetInfo());
  block[825600 + 44 - 1] = 0xAB;
  EXPECT_EQ(block[825600 + 43], 0xAB);
  EXPECT_EQ(dib.GetBits() + dib.GetImageSize() + 4, block + 825600 + 44);
}

TEST(DibCreate, RowBytesByWidth) {
  const struct {
    int width;
    int rowBytes;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {640, 1920}, {641, 1924}};
  for (const auto& c : cases) {
    CDibRGB24 dib;
    ASSERT_TRUE(dib.Create(c.width, 3));
    EXPECT_EQ(dib.GetRowBytes(), c.rowBytes) << "width " << c.width;
    EXPECT_EQ(dib.GetImageSize(), 3 * c.rowBytes) << "width " << c.width;
  }
}

TEST(DibCreate, RowAddressesCountFromTheTop) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(5, 7));
  // Rows are stored bottom-up, so image row 0 is the last of the 7 stored rows and row 6 the
  // first.
  EXPECT_EQ(dib.GetRowAddress(0), dib.GetBits() + 6 * dib.GetRowBytes());
  EXPECT_EQ(dib.GetRowAddress(6), dib.GetBits());
  EXPECT_EQ(dib.GetRowAddress(2) - dib.GetRowAddress(3), dib.GetRowBytes());
}

TEST(DibCreate, RowAddressOutsideTheImageIsNull) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(5, 7));
  // Negative rows and rows at or past the height, including the int extremes, give null.
  for (int y : {-1, 7, 8, INT_MIN, INT_MAX}) EXPECT_EQ(dib.GetRowAddress(y), nullptr) << "row " << y;
}

TEST(DibCreate, RefusesSizesThatDoNotFit) {
  const struct {
    int width, height;
  } cases[] = {{0, 1},          {1, 0},           {-1, 5},     {5, -1},      {INT_MIN, 1},
               {INT_MAX, 1},    {715827882, 1},   {1, INT_MAX}, {65536, 65536}, {20000, 35792},
               {1, 536870901},
               // Row bytes x height past 64 bits.
               {INT_MAX, INT_MAX}, {INT_MAX, 1500000000}};
  // Each case is zero, negative or too big: 715827882 pixels make 2147483646 bytes, 2147483648
  // once rounded; 1 x 536870901 needs 4 x 536870901 + 44 = 2147483648 bytes; 20000 x 35792 rows of
  // 60000 bytes make 2147520000; all past INT_MAX.
  for (const auto& c : cases) {
    CDibRGB24 dib;
    const long asked = dib_test::AllocationCount();
    EXPECT_FALSE(dib.Create(c.width, c.height)) << c.width << " x " << c.height;
    EXPECT_EQ(dib.GetInfo(), nullptr);
    EXPECT_EQ(dib.GetWidth(), -1);
    // A refused size is caught before any allocation is asked for.
    EXPECT_EQ(dib_test::AllocationCount(), asked) << "no allocation for " << c.width << " x " << c.height;
  }
}

TEST(DibCreate, AcceptsTheLargestBlockThatFits) {
  // A row of one pixel takes 4 bytes and the header with its 4 spare bytes 44: 536870900
  // rows make 2147483644 bytes, the last size within INT_MAX, which goes to the allocator
  // (failed here); one row more is refused before anything is asked for.
  const struct {
    int height;
    long allocations;
  } cases[] = {{536870900, 1}, {536870901, 0}};
  for (const auto& c : cases) {
    CDibRGB24 dib;
    // The tests treat FailAllocation(n) as failing the n-th allocation from now, and 0 as failing
    // none.
    dib_test::FailAllocation(1);
    const long asked = dib_test::AllocationCount();
    EXPECT_FALSE(dib.Create(1, c.height));
    // The largest size reaches the allocator once; the next is refused without an allocation.
    EXPECT_EQ(dib_test::AllocationCount(), asked + c.allocations) << c.height;
    EXPECT_EQ(dib.GetInfo(), nullptr);
    dib_test::FailAllocation(0);
  }
}

TEST(DibCreate, ReplacesTheImageHeld) {
  CDibRGB24 dib;
  const int before = dib_test::LiveBlocks();
  ASSERT_TRUE(dib.Create(10, 10));
  ASSERT_TRUE(dib.Create(3, 2));
  EXPECT_EQ(dib.GetWidth(), 3);
  EXPECT_EQ(dib.GetHeight(), 2);
  // The second Create released the 10 x 10 block, so only one block is live.
  EXPECT_EQ(dib_test::LiveBlocks(), before + 1);
  EXPECT_FALSE(dib.Create(0, 2));  // a refused size leaves the object empty
  EXPECT_EQ(dib.GetInfo(), nullptr);
  EXPECT_EQ(dib_test::LiveBlocks(), before);
}

TEST(DibCreate, FailedAllocationLeavesTheObjectEmpty) {
  CDibRGB24 dib;
  const int before = dib_test::LiveBlocks();
  ASSERT_TRUE(dib.Create(4, 4));
  dib_test::FailAllocation(1);
  // A failed Create also releases the block already held.
  EXPECT_FALSE(dib.Create(8, 8));
  EXPECT_EQ(dib.GetInfo(), nullptr);
  EXPECT_EQ(dib.GetWidth(), -1);
  EXPECT_EQ(dib_test::LiveBlocks(), before);
  EXPECT_TRUE(dib.Create(8, 8));  // the failure was used up
}

TEST(DibCreate, DeletingThroughTheBaseReleasesTheBlock) {
  const int before = dib_test::LiveBlocks();
  CDib* dib = new CDibRGB24;
  ASSERT_TRUE(dib->Create(16, 16));
  EXPECT_EQ(dib_test::LiveBlocks(), before + 1);
  // The block is released even when the object is deleted through a CDib pointer.
  delete dib;
  EXPECT_EQ(dib_test::LiveBlocks(), before);
}

// ---------------------------------------------------------------------------------------
// Run-time class records and the virtual interface
// ---------------------------------------------------------------------------------------

TEST(DibRuntimeClass, RecordsOfBothClasses) {
  CDibRGB24 dib;
  const CRuntimeClass* rgb = dib.GetRuntimeClass();
  EXPECT_EQ(rgb, RUNTIME_CLASS(CDibRGB24));
  EXPECT_STREQ(rgb->m_lpszClassName, "CDibRGB24");
  // A schema of 0xFFFF and no creation function are what MFC's dynamic, non-serializable class
  // records hold; CreateObject then returns null.
  EXPECT_EQ(rgb->m_wSchema, 0xFFFFu);
  EXPECT_EQ(rgb->m_pfnCreateObject, nullptr);
  const CRuntimeClass* base = RUNTIME_CLASS(CDib);
  EXPECT_STREQ(base->m_lpszClassName, "CDib");
  EXPECT_EQ(base->m_wSchema, 0xFFFFu);
  EXPECT_EQ(base->m_pfnCreateObject, nullptr);
  EXPECT_EQ(rgb->m_pBaseClass, RUNTIME_CLASS(CDib));
  EXPECT_EQ(base->m_pBaseClass, RUNTIME_CLASS(CObject));
  // The recorded object size is that of the derived class.
  EXPECT_EQ(rgb->m_nObjectSize, static_cast<int>(sizeof(CDibRGB24)));
  EXPECT_FALSE(dib.IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CDibRGB24)->CreateObject(), nullptr);
  EXPECT_TRUE(dib.IsKindOf(RUNTIME_CLASS(CDibRGB24)));
  EXPECT_TRUE(dib.IsKindOf(RUNTIME_CLASS(CDib)));
  EXPECT_TRUE(dib.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_TRUE(RUNTIME_CLASS(CDibRGB24)->IsDerivedFrom(RUNTIME_CLASS(CDib)));
  EXPECT_TRUE(RUNTIME_CLASS(CDib)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(CDib)->IsDerivedFrom(RUNTIME_CLASS(CDibRGB24)));
}

#if defined(__GNUC__) && defined(__x86_64__)
// The slot of a virtual function: a pointer to a virtual member holds 1 + its offset in the
// table (the C++ ABI of this platform).
template <class F>
long Slot(F f) {
  long word;
  std::memcpy(&word, &f, sizeof(word));
  // With 8-byte pointers a table offset of 16 is held as 17, giving (17 - 1) / 8 = slot 2.
  return (word - 1) / static_cast<long>(sizeof(void*));
}

TEST(DibVirtualTable, SlotsInTheirOrder) {
  const long slots[] = {
      Slot(&CDib::Serialize),     Slot(&CDib::GetPixel),       Slot(&CDib::ClampDarkLevels),
      Slot(&CDib::ReservedOperation), Slot(&CDib::Clear),      Slot(&CDib::FlipVertical),
      Slot(&CDib::FlipHorizontal), Slot(&CDib::Fill),          Slot(&CDib::FillCheckerboard),
      Slot(&CDib::GetInfo),       Slot(&CDib::CopyRegion),     Slot(&CDib::ReservedQueryA),
      Slot(&CDib::ReservedQueryB), Slot(&CDib::GetImageSize),  Slot(&CDib::GetRowBytes),
      Slot(&CDib::Paint),         Slot(&CDib::Draw),           Slot(&CDib::PaintRegion),
      Slot(&CDib::DrawRegion),    Slot(&CDib::GetRowAddress),  Slot(&CDib::Create),
      Slot(&CDib::GetBits)};
  // GetRuntimeClass is expected as the very first table entry.
  EXPECT_EQ(Slot(&CDib::GetRuntimeClass), 0);
  // The image operations follow the framework's own slots (Serialize and what it adds after).
  EXPECT_GT(slots[1], slots[0]);
  EXPECT_GT(slots[1], Slot(&CObject::AssertValid));
  // From GetPixel on, each operation takes the slot right after the one before, in the order
  // listed, with no gaps.
  for (std::size_t i = 2; i < sizeof(slots) / sizeof(slots[0]); ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1) << i;
  // The derived class keeps the slots and adds none before them.
  EXPECT_EQ(Slot(&CDibRGB24::GetBits), slots[sizeof(slots) / sizeof(slots[0]) - 1]);
  // The derived overrides sit in the same slots as the base declarations.
  EXPECT_EQ(Slot(&CDibRGB24::GetPixel), slots[1]);
}
#endif

// ---------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------

TEST(DibPixels, FillStoresBlueGreenRed) {
  // The second colour sets the top byte, which is expected to change nothing.
  for (COLORREF color : {COLORREF{0x00112233}, COLORREF{0xFF112233}}) {
    CDibRGB24 dib;
    CreateMarked(dib, 7, 3, 0xEE);
    dib.Fill(color);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const uint8_t* p = StoredPixel(dib, x, y);
        ASSERT_EQ(p[0], 0x11);
        ASSERT_EQ(p[1], 0x22);
        ASSERT_EQ(p[2], 0x33);
        // 0x00112233 is red 0x33, green 0x22, blue 0x11, which the stored bytes hold in blue,
        // green, red order; GetPixel gives back a zero top byte.
        ASSERT_EQ(dib.GetPixel(x, y), 0x00112233u);
      }
    // Padding (7 x 3 = 21 bytes in rows of 24) and the spare bytes are left alone.
    for (int y = 0; y < 3; ++y)
      for (int i = 21; i < 24; ++i) EXPECT_EQ(dib.GetRowAddress(y)[i], 0xEE);
    // The 4 spare bytes past the image keep the marker.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dib.GetBits()[dib.GetImageSize() + i], 0xEE);
  }
}

TEST(DibPixels, GetPixelReadsOnePixel) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(3, 2));
  dib.Clear();
  BYTE* p = dib.GetRowAddress(1) + 3 * 2;
  p[0] = 0xB0;  // blue
  p[1] = 0x60;  // green
  p[2] = 0x10;  // red
  EXPECT_EQ(dib.GetPixel(2, 1), RGB(0x10, 0x60, 0xB0));
  // Neighbours left cleared read 0, so the bytes set belong to (2, 1) only.
  EXPECT_EQ(dib.GetPixel(1, 1), 0u);
  EXPECT_EQ(dib.GetPixel(2, 0), 0u);
}

TEST(DibPixels, GetPixelOutsideIsZero) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(4, 3));
  dib.Fill(RGB(9, 9, 9));
  const struct {
    int x, y;
  } outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {-100000, -5}, {INT_MIN, INT_MIN}, {INT_MAX, 0}};
  // Any coordinate outside the image gives 0, the same as a black pixel.
  for (const auto& o : outside) EXPECT_EQ(dib.GetPixel(o.x, o.y), 0u) << o.x << ", " << o.y;
  EXPECT_EQ(dib.GetPixel(3, 2), RGB(9, 9, 9));
}

TEST(DibPixels, ClearBlackensPixelsOnly) {
  CDibRGB24 dib;
  CreateMarked(dib, 5, 4, 0x77);
  dib.Clear();
  for (int y = 0; y < 4; ++y) {
    // A 5-pixel row is 15 bytes; byte 15 is padding and must keep the marker.
    for (int i = 0; i < 15; ++i) ASSERT_EQ(dib.GetRowAddress(y)[i], 0);
    EXPECT_EQ(dib.GetRowAddress(y)[15], 0x77);
  }
}

TEST(DibPixels, ClampDarkLevelsFloors) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(4, 1));
  const uint8_t start[4][3] = {{0, 0, 0}, {200, 4, 9}, {7, 3, 7}, {8, 5, 255}};
  const uint8_t want[4][3] = {{8, 4, 8}, {200, 4, 9}, {8, 4, 8}, {8, 5, 255}};
  // The 4 x 1 image has a 12-byte row with no padding, so the arrays cover the row exactly; each
  // triple is blue, green, red.
  std::memcpy(dib.GetBits(), start, sizeof(start));
  // Blue and red are raised to 8 and green to 4; {200, 4, 9} and {8, 5, 255} are at or above the
  // floors and stay.
  EXPECT_EQ(dib.ClampDarkLevels(), TRUE);
  EXPECT_EQ(std::memcmp(dib.GetBits(), want, sizeof(want)), 0);
  EXPECT_EQ(dib.GetPixel(0, 0), RGB(8, 4, 8));
}

// ---------------------------------------------------------------------------------------
// Checkerboard
// ---------------------------------------------------------------------------------------

// Runs of equal pixels in row y, as lengths, and whether the first is white.
std::vector<int> Runs(CDibRGB24& dib, int y, bool* firstWhite) {
  std::vector<int> runs;
  // GetPixel results have a zero top byte, so this start value makes the first pixel open a run.
  COLORREF last = 0xFFFFFFFF;
  for (int x = 0; x < dib.GetWidth(); ++x) {
    const COLORREF c = dib.GetPixel(x, y);
    if (c != last) runs.push_back(0);
    ++runs.back();
    last = c;
  }
  *firstWhite = dib.GetPixel(0, y) == RGB(255, 255, 255);
  return runs;
}

TEST(DibCheckerboard, BandWidths) {
  const struct {
    int width, height;
    std::vector<int> runs;
  } cases[] = {
      {32, 32, {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
      {640, 430, {41, 40, 40, 40, 40, 40, 41, 40, 40, 40, 40, 40, 41, 40, 40, 37}},
      {2, 1, {1, 1}},
      {1, 1, {1}},
  };
  // With n = 32 the band flips first at i = 3 (255 * 3 / 32 = 23) and then about every 2 pixels,
  // giving a first run of 3; with n = 640 the first flip is at 41, where 255 * 41 / 640 = 16.
  for (const auto& c : cases) {
    CDibRGB24 dib;
    ASSERT_TRUE(dib.Create(c.width, c.height));
    // Filling black first means any pixel the checkerboard skipped would fail the white-or-grey
    // check below.
    dib.Fill(0);
    dib.FillCheckerboard();
    bool firstWhite = false;
    EXPECT_EQ(Runs(dib, 0, &firstWhite), c.runs) << c.width << " x " << c.height;
    EXPECT_TRUE(firstWhite);
    for (int x = 0; x < c.width; ++x) {
      const COLORREF p = dib.GetPixel(x, 0);
      ASSERT_TRUE(p == RGB(255, 255, 255) || p == RGB(200, 200, 200));
    }
  }
}

TEST(DibCheckerboard, RowsAlternateWithTheBandsOfTheLongerSide) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(640, 430));
  dib.FillCheckerboard();
  // Rows follow the bands of 640 too: rows 0 to 40 start white, rows 41 to 80 grey.
  EXPECT_EQ(dib.GetPixel(0, 40), RGB(255, 255, 255));
  EXPECT_EQ(dib.GetPixel(0, 41), RGB(200, 200, 200));
  // Column and row 41 are both in band 1, so the bands match and the pixel is white.
  EXPECT_EQ(dib.GetPixel(41, 41), RGB(255, 255, 255));
  EXPECT_EQ(dib.GetPixel(1, 2), RGB(255, 255, 255));
  CDibRGB24 tall;
  ASSERT_TRUE(tall.Create(1, 2));
  tall.FillCheckerboard();
  // A 1 x 2 image bands by its height of 2: row 1 gives 255 * 1 / 2 = 127, whose bit 4 is set, so
  // it is grey.
  EXPECT_EQ(tall.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(tall.GetPixel(0, 1), RGB(200, 200, 200));
}

// ---------------------------------------------------------------------------------------
// Flips
// ---------------------------------------------------------------------------------------

TEST(DibFlip, TwiceGivesTheStartBack) {
  // A fixed seed keeps the random pictures the same on every run.
  std::mt19937 rng(11);
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {5, 3}, {33, 7}, {64, 2}, {97, 9}, {640, 4}};
  for (const auto& s : sizes) {
    CDibRGB24 dib;
    ASSERT_TRUE(dib.Create(s.width, s.height));
    Randomize(dib, rng);
    const auto start = BlockBytes(dib);
    dib.FlipVertical();
    // A single row flips onto itself, so a change is only expected with two or more rows.
    if (s.height > 1) {
      EXPECT_NE(BlockBytes(dib), start);
    }
    dib.FlipVertical();
    EXPECT_EQ(BlockBytes(dib), start) << s.width << " x " << s.height;
    dib.FlipHorizontal();
    if (s.width > 1) {
      EXPECT_NE(BlockBytes(dib), start);
    }
    dib.FlipHorizontal();
    EXPECT_EQ(BlockBytes(dib), start) << s.width << " x " << s.height;
  }
}

TEST(DibFlip, OddSizesKeepTheMiddle) {
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(3, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) std::memset(dib.GetRowAddress(y) + 3 * x, 10 * y + x, 3);
  dib.FlipHorizontal();
  EXPECT_EQ(dib.GetRowAddress(1)[3], 11);
  EXPECT_EQ(dib.GetRowAddress(1)[0], 12);
  EXPECT_EQ(dib.GetRowAddress(1)[6], 10);
  dib.FlipVertical();
  // The centre pixel of an odd-sized image stays put through both flips.
  EXPECT_EQ(dib.GetRowAddress(1)[3], 11);
  EXPECT_EQ(dib.GetRowAddress(0)[3], 21);
  // The starting row 0, mirrored to values 2, 1, 0, now sits at the bottom, so its first byte is
  // 2.
  EXPECT_EQ(dib.GetRowAddress(2)[0], 02);
}

TEST(DibFlip, OneRowOrOneColumnIsUnchanged) {
  std::mt19937 rng(12);
  CDibRGB24 row, column;
  ASSERT_TRUE(row.Create(9, 1));
  ASSERT_TRUE(column.Create(1, 9));
  Randomize(row, rng);
  Randomize(column, rng);
  const auto rowStart = BlockBytes(row), columnStart = BlockBytes(column);
  row.FlipVertical();
  column.FlipHorizontal();
  // A flip along a side of length 1 changes nothing.
  EXPECT_EQ(BlockBytes(row), rowStart);
  EXPECT_EQ(BlockBytes(column), columnStart);
}

// ---------------------------------------------------------------------------------------
// The fast paths against the model, on random sizes and pictures
// ---------------------------------------------------------------------------------------

struct Transform {
  const char* name;
  void (*library)(CDibRGB24&, COLORREF);
  void (*model)(dib_model::Image&, COLORREF);
};

// Each entry pairs a library call with the model's version; the colour is only used by Fill.
const Transform kTransforms[] = {
    {"Fill", [](CDibRGB24& d, COLORREF c) { d.Fill(c); }, [](dib_model::Image& m, COLORREF c) { dib_model::Fill(m, c); }},
    {"Clear", [](CDibRGB24& d, COLORREF) { d.Clear(); }, [](dib_model::Image& m, COLORREF) { dib_model::Clear(m); }},
    {"ClampDarkLevels", [](CDibRGB24& d, COLORREF) { d.ClampDarkLevels(); },
     [](dib_model::Image& m, COLORREF) { dib_model::ClampDarkLevels(m); }},
    {"FlipVertical", [](CDibRGB24& d, COLORREF) { d.FlipVertical(); },
     [](dib_model::Image& m, COLORREF) { dib_model::FlipVertical(m); }},
    {"FlipHorizontal", [](CDibRGB24& d, COLORREF) { d.FlipHorizontal(); },
     [](dib_model::Image& m, COLORREF) { dib_model::FlipHorizontal(m); }},
    {"FillCheckerboard", [](CDibRGB24& d, COLORREF) { d.FillCheckerboard(); },
     [](dib_model::Image& m, COLORREF) { dib_model::FillCheckerboard(m); }},
};

// Case n of the random transforms: DIB_CASE=n reruns that one alone.
void RunTransformCase(int n) {
  // Seeding from n makes each case reproducible on its own; every fourth case takes widths up to
  // 700, the others up to 70.
  std::mt19937 rng(1000 + n);
  const int width = std::uniform_int_distribution<int>(1, n % 4 == 0 ? 700 : 70)(rng);
  const int height = std::uniform_int_distribution<int>(1, 12)(rng);
  const COLORREF color = static_cast<COLORREF>(rng());
  CDibRGB24 dib;
  ASSERT_TRUE(dib.Create(width, height));
  for (const Transform& t : kTransforms) {
    Randomize(dib, rng);
    // Dark pixels often, so that the floor has work.
    if (n % 2) for (int i = 0; i < dib.GetImageSize(); ++i) dib.GetBits()[i] &= 0x0F;
    // The model starts from the same bytes, padding included.
    dib_model::Image model = dib_model::FromDib(dib);
    // Keeps the 4 spare bytes after the image so a write past the pixels is caught.
    const auto spare = std::vector<uint8_t>(dib.GetBits() + dib.GetImageSize(), dib.GetBits() + dib.GetImageSize() + 4);
    t.library(dib, color);
    t.model(model, color);
    const auto got = PixelBytes(dib);
    ASSERT_EQ(got.size(), model.bits.size());
    // In the message, stored row i / rowBytes is turned into image row height - 1 minus it, since
    // rows are stored bottom-up.
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], model.bits[i]) << t.name << ", case " << n << " (DIB_CASE=" << n << "), " << width << " x "
                                       << height << ", byte " << i << " (row " << height - 1 - i / model.rowBytes
                                       << ", offset " << i % model.rowBytes << ")";
    EXPECT_EQ(std::vector<uint8_t>(dib.GetBits() + dib.GetImageSize(), dib.GetBits() + dib.GetImageSize() + 4), spare);
  }
}

int CaseToRerun() {
  const char* only = std::getenv("DIB_CASE");
  // Without DIB_CASE the result is -1, which runs all cases.
  return only ? std::atoi(only) : -1;
}

TEST(DibTransformModel, RandomSizesMatchTheModel) {
  if (CaseToRerun() >= 0) return RunTransformCase(CaseToRerun());
  // Stops at the first fatal failure so one broken case does not flood the output.
  for (int n = 0; n < 200 && !HasFatalFailure(); ++n) RunTransformCase(n);
}

TEST(DibTransformModel, LargeImagesStreamTheFills) {
  // Over 8 MiB the fills bypass the caches; with padding (1801 pixels a row) and without, and
  // with the longer side across (1700) or down (1900).
  const struct {
    int width, height;
  } sizes[] = {{1800, 1700}, {1801, 1700}, {1601, 1900}};
  for (const auto& s : sizes) {
    // Entries 0 and 5 are Fill and FillCheckerboard.
    for (const Transform& t : {kTransforms[0], kTransforms[5]}) {
      CDibRGB24 dib;
      CreateMarked(dib, s.width, s.height, 0x5C);
      t.library(dib, RGB(1, 2, 3));
      dib_model::Image model = dib_model::FromDib(dib);
      // The model was read after the library ran, so its bytes are reset to the marker to start
      // from the state the library started from.
      std::memset(model.bits.data(), 0x5C, model.bits.size());
      t.model(model, RGB(1, 2, 3));
      EXPECT_TRUE(PixelBytes(dib) == model.bits) << t.name << ", " << s.width << " x " << s.height;
      for (int i = 0; i < 4; ++i) EXPECT_EQ(dib.GetBits()[dib.GetImageSize() + i], 0x5C);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Failing allocations
// ---------------------------------------------------------------------------------------

// Runs `op` with the 1st, 2nd, ... allocation failing until a run needs no failure: a failing
// run must leave the picture unchanged, the last one give `expected`; none may leak.
void ExpectFailuresLeaveImageUnchanged(int width, int height, void (*op)(CDibRGB24&),
                                       void (*model)(dib_model::Image&)) {
  // A seed from the size gives each size the same pictures on every run.
  std::mt19937 rng(width * 31 + height);
  for (int n = 1;; ++n) {
    CDibRGB24 dib;
    ASSERT_TRUE(dib.Create(width, height));
    Randomize(dib, rng);
    const auto start = BlockBytes(dib);
    dib_model::Image expected = dib_model::FromDib(dib);
    model(expected);
    const int live = dib_test::LiveBlocks();
    const long asked = dib_test::AllocationCount();
    dib_test::FailAllocation(n);
    op(dib);
    // If the operation made at least n allocations, the n-th was the one made to fail.
    const bool failed = dib_test::AllocationCount() - asked >= n;
    dib_test::FailAllocation(0);
    // Failing or not, no block may be left behind.
    EXPECT_EQ(dib_test::LiveBlocks(), live) << "allocation " << n;
    if (failed) {
      EXPECT_EQ(BlockBytes(dib), start) << "allocation " << n;
    } else {
      EXPECT_EQ(PixelBytes(dib), expected.bits);
      // The first run needing no failure must come after at least one failing run, which shows the
      // operation allocates at all.
      EXPECT_GT(n, 1) << "the operation allocates";
      return;
    }
  }
}

TEST(DibAllocationFailure, FlipVertical) {
  // Run on 13 x 6, whose 39 pixel bytes a row are padded to 40.
  ExpectFailuresLeaveImageUnchanged(13, 6, [](CDibRGB24& d) { d.FlipVertical(); }, dib_model::FlipVertical);
}

TEST(DibAllocationFailure, FillCheckerboard) {
  ExpectFailuresLeaveImageUnchanged(13, 6, [](CDibRGB24& d) { d.FillCheckerboard(); }, dib_model::FillCheckerboard);
}

}  // namespace
