// CDibRGB24::CopyRegion: clipping, the choice between nearest copy and averaging, the
// mappings, 32-bit and other destinations, the fast paths against the plain model on random
// sizes and rectangles, and failing allocations.
#include <climits>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "DibKernels.h"
#include "DibModel.h"
#include "DibRGB24.h"
#include "DibTestImages.h"
#include "DibTesting.h"

using dib_testing::BlockBytes;
using dib_testing::CDibAnyDepth;
using dib_testing::PixelBytes;
using dib_testing::Randomize;

namespace {

// Equal red, green and blue, so the byte read by FirstBytes or Column is v whatever the channel
// order.
COLORREF Grey(int v) { return RGB(v, v, v); }

// A picture of `width` x `height` grey pixels with the values given row by row.
void MakeGrey(CDibRGB24& dib, int width, int height, const std::vector<int>& values) {
  // ASSERT_TRUE returns from this helper only, so callers go on with an empty picture if Create
  // fails. values must hold width * height entries, indexed y * width + x.
  ASSERT_TRUE(dib.Create(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memset(dib.GetRowAddress(y) + 3 * x, values[y * width + x], 3);
}

// Pixel values of row y (the first byte of each pixel).
std::vector<int> FirstBytes(CDib& dib, int y) {
  std::vector<int> out;
  // Bytes per pixel come from the depth, so this reads 24- and 32-bit pictures alike; for 32 bits
  // it reads the first of each 4 bytes.
  const int bytes = dib.GetBitCount() / 8;
  for (int x = 0; x < dib.GetWidth(); ++x) out.push_back(dib.GetRowAddress(y)[bytes * x]);
  return out;
}

// Steps by 3 bytes, so it is meant for 24-bit pictures only.
std::vector<int> Column(CDib& dib, int x) {
  std::vector<int> out;
  for (int y = 0; y < dib.GetHeight(); ++y) out.push_back(dib.GetRowAddress(y)[3 * x]);
  return out;
}

bool SameRect(const RECT& r, int left, int top, int right, int bottom) {
  return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

// ---------------------------------------------------------------------------------------
// Clipping and the whole image
// ---------------------------------------------------------------------------------------

TEST(DibCopyRegion, WholeImageOneToOne) {
  std::mt19937 rng(1);
  CDibRGB24 src, dest;
  ASSERT_TRUE(src.Create(37, 11));
  ASSERT_TRUE(dest.Create(37, 11));
  Randomize(src, rng);
  // A marker in every byte, padding included: a row of 37 pixels has 111 bytes and is padded to
  // 112. Byte 111 of each row must keep 0xEE, so the copy writes no more than 3 * 37 bytes per
  // row.
  std::memset(dest.GetBits(), 0xEE, dest.GetImageSize() + 4);
  // Null rectangles stand for the whole images; with equal sizes this is a one-to-one copy.
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  for (int y = 0; y < 11; ++y) {
    EXPECT_EQ(std::memcmp(dest.GetRowAddress(y), src.GetRowAddress(y), 3 * 37), 0) << "row " << y;
    EXPECT_EQ(dest.GetRowAddress(y)[3 * 37], 0xEE) << "padding of row " << y;
  }
  EXPECT_EQ(dest.GetBits()[dest.GetImageSize()], 0xEE);
}

// Rectangles are inclusive, so a 640 x 430 source clips to (0, 0, 639, 429). The clipped values
// are written back into the caller's RECTs.
TEST(DibCopyRegion, ClipsTheCallersRectanglesInPlace) {
  CDibRGB24 src, dest;
  ASSERT_TRUE(src.Create(640, 430));
  ASSERT_TRUE(dest.Create(64, 43));
  src.Fill(Grey(9));
  dest.Fill(Grey(1));
  RECT s = {-5, -5, 1000, 1000};
  RECT d = {-1, -2, 63, 99};
  // TRUE asks for nearest copying, so the single corner pixel checked below must carry the source
  // grey.
  src.CopyRegion(&dest, &s, &d, 0, TRUE);
  EXPECT_TRUE(SameRect(s, 0, 0, 639, 429));
  EXPECT_TRUE(SameRect(d, 0, 0, 63, 42));
  EXPECT_EQ(dest.GetPixel(63, 42), Grey(9));
}

// Clipping raises a left or top edge below 0 to 0 and lowers a right or bottom edge past the
// picture to size - 1. It leaves the opposite edge as it is: an INT_MAX left stays INT_MAX and an
// INT_MIN right stays INT_MIN. Any rectangle left with right < left or bottom < top copies
// nothing.
TEST(DibCopyRegion, ExtremeRectanglesClipWithoutOverflow) {
  const struct {
    RECT src, dest;
    RECT srcAfter, destAfter;
    bool copies;
  } cases[] = {
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 39, 29}, {0, 0, 19, 14}, true},
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 19, 14}, {INT_MAX, INT_MAX, 39, 29}, {0, 0, 19, 14}, false},
      {{0, 0, 39, 29}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {0, 0, 39, 29}, {0, 0, INT_MIN, INT_MIN}, false},
      {{INT_MAX, 0, INT_MIN, 29}, {0, 0, 19, 14}, {INT_MAX, 0, INT_MIN, 29}, {0, 0, 19, 14}, false},
  };
  for (const auto& c : cases) {
    // Both modes, because nearest copying and averaging are separate paths that must clip the same
    // way.
    for (BOOL nearest : {FALSE, TRUE}) {
      CDibRGB24 src, dest;
      ASSERT_TRUE(src.Create(40, 30));
      ASSERT_TRUE(dest.Create(20, 15));
      src.Fill(Grey(9));
      dest.Fill(Grey(1));
      RECT s = c.src, d = c.dest;
      src.CopyRegion(&dest, &s, &d, 0, nearest);
      EXPECT_TRUE(SameRect(s, c.srcAfter.left, c.srcAfter.top, c.srcAfter.right, c.srcAfter.bottom));
      EXPECT_TRUE(SameRect(d, c.destAfter.left, c.destAfter.top, c.destAfter.right, c.destAfter.bottom));
      // The first and last destination pixels are enough: a copy either happened over the whole
      // destination or not at all.
      for (const POINT& p : {POINT{0, 0}, POINT{19, 14}})
        EXPECT_EQ(dest.GetPixel(p.x, p.y), c.copies ? Grey(9) : Grey(1));
    }
  }
}

// Two empty copies. In the first, the source left of 700 exceeds the clipped right of 639. In the
// second, the destination top of 30 exceeds the clipped bottom of 19. Neither may touch a byte or
// ask for memory.
TEST(DibCopyRegion, RectangleOutsideCopiesNothing) {
  std::mt19937 rng(2);
  CDibRGB24 src, dest;
  ASSERT_TRUE(src.Create(640, 430));
  ASSERT_TRUE(dest.Create(20, 20));
  src.Fill(Grey(9));
  Randomize(dest, rng);
  const auto before = BlockBytes(dest);
  // Allocation count taken before both calls; an empty copy must return before allocating
  // anything.
  const long asked = dib_test::AllocationCount();
  RECT s = {700, 0, 800, 10};
  src.CopyRegion(&dest, &s, nullptr, 0, FALSE);
  EXPECT_TRUE(SameRect(s, 700, 0, 639, 10));
  RECT d = {5, 30, 9, 40};  // below the destination
  RECT s2 = {0, 0, 9, 9};
  src.CopyRegion(&dest, &s2, &d, 0, FALSE);
  EXPECT_TRUE(SameRect(d, 5, 30, 9, 19));
  EXPECT_EQ(BlockBytes(dest), before);
  EXPECT_EQ(dib_test::AllocationCount(), asked) << "nothing allocated for an empty copy";
}

// Three calls that copy nothing: a source with no pixels, a destination never created, and no
// destination at all.
TEST(DibCopyRegion, ImagesWithoutPixelsAndNoDestination) {
  CDibRGB24 empty, dest;
  ASSERT_TRUE(dest.Create(4, 4));
  dest.Fill(Grey(3));
  const auto before = BlockBytes(dest);
  RECT s = {-1, -1, 5, 5};
  empty.CopyRegion(&dest, &s, nullptr, 0, FALSE);
  // With no pixels in the source, clipping leaves an empty rectangle whose right and bottom are
  // below left and top.
  EXPECT_TRUE(SameRect(s, 0, 0, -2, -2));
  EXPECT_EQ(BlockBytes(dest), before);
  CDibRGB24 emptyDest;
  dest.CopyRegion(&emptyDest, nullptr, nullptr, 0, FALSE);
  // The copy must not create pixels for an empty destination; GetInfo stays null.
  EXPECT_EQ(emptyDest.GetInfo(), nullptr);
  dest.CopyRegion(nullptr, nullptr, nullptr, 0, FALSE);  // refused, not a crash
  EXPECT_EQ(BlockBytes(dest), before);
}

// ---------------------------------------------------------------------------------------
// Mappings
// ---------------------------------------------------------------------------------------

TEST(DibCopyRegion, EnlargingRepeatsPixelsEvenly) {
  // Enlarging 2 pixels to 5 gives each source pixel 2 destination pixels and the first one the
  // leftover: 10, 10, 10, 20, 20.
  CDibRGB24 src, dest;
  MakeGrey(src, 2, 1, {10, 20});
  ASSERT_TRUE(dest.Create(5, 1));
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  EXPECT_EQ(FirstBytes(dest, 0), (std::vector<int>{10, 10, 10, 20, 20}));
}

// Averages truncate. Pixels 10 and 11 give 10; 20 and 30 give 25; with 7 pixels into 3, 9 and 12
// give 10 and 15 and 18 give 16. Nearest instead picks one pixel per group, columns 0 and 2. When
// the width does not divide evenly, the earlier groups take the extra pixels: 3 into 2 averages 10
// and 11, then takes 20 alone.
TEST(DibCopyRegion, ReducingByNearestOrByAveraging) {
  const struct {
    int width;
    std::vector<int> source;
    BOOL nearest;
    std::vector<int> want;
  } cases[] = {
      {2, {10, 11, 20, 30}, TRUE, {10, 20}},
      {2, {10, 11, 20, 30}, FALSE, {10, 25}},
      {2, {10, 11, 20}, FALSE, {10, 20}},
      {3, {0, 3, 6, 9, 12, 15, 18}, FALSE, {3, 10, 16}},  // columns 0-2, 3-4, 5-6
  };
  for (const auto& c : cases) {
    CDibRGB24 src, dest;
    MakeGrey(src, static_cast<int>(c.source.size()), 1, c.source);
    ASSERT_TRUE(dest.Create(c.width, 1));
    src.CopyRegion(&dest, nullptr, nullptr, 0, c.nearest);
    EXPECT_EQ(FirstBytes(dest, 0), c.want) << "nearest " << c.nearest << ", " << c.source.size() << " pixels";
  }
}

// Same rule down a column: 10 and 20 average to 15, and 40 stands alone.
TEST(DibCopyRegion, AveragesAColumn) {
  CDibRGB24 src, dest;
  MakeGrey(src, 1, 3, {10, 20, 40});
  ASSERT_TRUE(dest.Create(1, 2));
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  EXPECT_EQ(Column(dest, 0), (std::vector<int>{15, 40}));
}

// Averaging needs both directions to shrink. Here the height grows, so the narrower width also
// falls back to picking columns 0 and 2, and each source row is repeated twice.
TEST(DibCopyRegion, NarrowerButTallerIsNearestInBothDirections) {
  CDibRGB24 src, dest;
  MakeGrey(src, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(dest.Create(2, 4));
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  EXPECT_EQ(FirstBytes(dest, 0), (std::vector<int>{1, 3}));
  EXPECT_EQ(FirstBytes(dest, 1), (std::vector<int>{1, 3}));
  EXPECT_EQ(FirstBytes(dest, 2), (std::vector<int>{5, 7}));
  EXPECT_EQ(FirstBytes(dest, 3), (std::vector<int>{5, 7}));
}

// The four pixels average per channel: blue (0 + 4 + 8 + 12) / 4 = 6 and red (200 + 201 + 200 +
// 201) / 4 = 200. The first byte is blue, which RGB() takes last.
TEST(DibCopyRegion, ChannelsStayApart) {
  CDibRGB24 src, dest;
  ASSERT_TRUE(src.Create(2, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      BYTE* p = src.GetRowAddress(y) + 3 * x;
      p[0] = static_cast<BYTE>(4 * (x + 2 * y));  // blue 0, 4, 8, 12
      p[1] = 100;
      p[2] = static_cast<BYTE>(200 + x);
    }
  ASSERT_TRUE(dest.Create(1, 1));
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  EXPECT_EQ(dest.GetPixel(0, 0), RGB(200, 100, 6));
}

// ---------------------------------------------------------------------------------------
// Destination depths
// ---------------------------------------------------------------------------------------

TEST(DibCopyRegion, ThirtyTwoBitDestinationGetsAZeroFourthByte) {
  // One size each for one to one, enlarging, exact halving and uneven averaging into a 6 x 4
  // picture of 4 bytes per pixel.
  const struct {
    int width, height;  // source; the destination is 6 x 4
  } sources[] = {{6, 4}, {3, 2}, {12, 8}, {13, 9}};
  std::mt19937 rng(3);
  for (const auto& s : sources) {
    CDibRGB24 src;
    ASSERT_TRUE(src.Create(s.width, s.height));
    Randomize(src, rng);
    CDibAnyDepth dest(32);
    ASSERT_TRUE(dest.Create(6, 4));
    // Filling with 0xFF shows any fourth byte the copy leaves unwritten.
    std::memset(dest.GetBits(), 0xFF, dest.GetImageSize());
    src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
    dib_model::Image model = dib_model::Blank(6, 4, 4);
    std::memset(model.bits.data(), 0xFF, model.bits.size());
    dib_model::CopyRegion(dib_model::FromDib(src), model, nullptr, nullptr, false);
    EXPECT_EQ(PixelBytes(dest), model.bits) << s.width << " x " << s.height;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(dest.GetRowAddress(y)[4 * x + 3], 0);
  }
}

// For 8- and 16-bit destinations the copy must return with every byte as it was and no memory
// still held, whether sizes match, shrink or grow.
TEST(DibCopyRegion, OtherDepthsAreLeftAlone) {
  std::mt19937 rng(4);
  CDibRGB24 src;
  ASSERT_TRUE(src.Create(8, 8));
  Randomize(src, rng);
  for (int bits : {8, 16}) {
    for (int size : {8, 4, 16}) {  // one to one, averaging, enlarging
      CDibAnyDepth dest(bits);
      ASSERT_TRUE(dest.Create(size, size));
      Randomize(dest, rng);
      const auto before = BlockBytes(dest);
      const int live = dib_test::LiveBlocks();
      src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
      EXPECT_EQ(BlockBytes(dest), before) << bits << " bits, " << size;
      EXPECT_EQ(dib_test::LiveBlocks(), live);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Large reductions
// ---------------------------------------------------------------------------------------

TEST(DibCopyRegion, AveragesUpTo65280PixelsIntoOne) {
  // 256 x 255 = 65280 pixels into one. The expected value is each channel's exact sum divided by
  // 65280, truncated.
  std::mt19937 rng(5);
  CDibRGB24 src, dest;
  ASSERT_TRUE(src.Create(256, 255));
  Randomize(src, rng);
  ASSERT_TRUE(dest.Create(1, 1));
  src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
  uint64_t sum[3] = {0, 0, 0};
  for (int y = 0; y < 255; ++y)
    for (int x = 0; x < 256; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += src.GetRowAddress(y)[3 * x + c];
  for (int c = 0; c < 3; ++c) EXPECT_EQ(dest.GetRowAddress(0)[c], sum[c] / 65280) << "channel " << c;
}

// Uniform fill, so the only right answer is the fill colour itself; a wrong count shows as a
// different value.
TEST(DibCopyRegion, AveragesMoreThan65535PixelsIntoOne) {
  // 256 x 257 = 65792 pixels: a 16-bit count would wrap to 256.
  const struct {
    int width, height;
  } sizes[] = {{256, 257}, {1, 70000}, {300, 300}};
  for (const auto& s : sizes) {
    CDibRGB24 src, dest;
    ASSERT_TRUE(src.Create(s.width, s.height));
    src.Fill(RGB(200, 100, 3));
    ASSERT_TRUE(dest.Create(1, 1));
    src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(200, 100, 3)) << s.width << " x " << s.height;
  }
}

TEST(DibCopyRegion, WhiteColumnsAverageExactlyAroundTheSixteenBitSumLimit) {
  // Column sums of 257 rows of 255 just fit 16 bits; 258 rows do not and take the wide sums.
  for (int rows : {256, 257, 258, 259, 514, 515}) {
    // Each row count with several widths, so each width runs the same sums. ASSERT_EQ ends the
    // test at the first wrong pixel.
    for (int width : {1, 16, 33}) {
      CDibRGB24 src, dest;
      ASSERT_TRUE(src.Create(width, rows));
      src.Fill(RGB(255, 255, 255));
      ASSERT_TRUE(dest.Create(width, 1));
      dest.Fill(RGB(0, 0, 0));
      src.CopyRegion(&dest, nullptr, nullptr, 0, FALSE);
      // White averages to 255 only if no column sum lost its carry.
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(dest.GetPixel(x, 0), RGB(255, 255, 255)) << rows << " rows, width " << width << ", x " << x;
    }
  }
}

// Divide(n) must equal n / d for every n up to 255 * d, the largest sum of d channel bytes. For d
// up to 600 every n is tried. Larger d use a stride of d / 7 + 1, plus both sides of each multiple
// of d, where a rounding error would first show.
TEST(DibKernels, ReciprocalDividesExactly) {
  std::vector<uint32_t> divisors;
  for (uint32_t d = 1; d <= 600; ++d) divisors.push_back(d);
  for (uint32_t d : {65535u, 65536u, 65792u, 1000003u, (1u << 24) - 1, 1u << 24}) divisors.push_back(d);
  for (uint32_t d : divisors) {
    const dib_internal::Reciprocal r(d);
    const uint64_t top = 255ull * d;
    const uint64_t step = d <= 600 ? 1 : d / 7 + 1;
    for (uint64_t n = 0; n <= top; n += step) ASSERT_EQ(r.Divide(n), n / d) << n << " / " << d;
    for (uint64_t k = 0; k <= 255; ++k)  // around every multiple of d
      for (uint64_t n : {k * d, k * d + d - 1}) {
        // For k = 255, k * d + d - 1 lies past 255 * d.
        if (n > top) continue;
        ASSERT_EQ(r.Divide(n), n / d) << n << " / " << d;
      }
  }
}

// ---------------------------------------------------------------------------------------
// Random sizes and rectangles against the model
// ---------------------------------------------------------------------------------------

struct CopyCase {
  // destBits is 24 or 32; srcNull and destNull pass null instead of the rectangle.
  int srcWidth, srcHeight, destWidth, destHeight, destBits;
  RECT srcRect, destRect;
  bool srcNull, destNull;
  BOOL nearest;
};

std::string Describe(const CopyCase& c) {
  std::ostringstream out;
  out << "source " << c.srcWidth << " x " << c.srcHeight << " rect ";
  if (c.srcNull) {
    out << "null";
  } else {
    out << "(" << c.srcRect.left << ", " << c.srcRect.top << ", " << c.srcRect.right << ", " << c.srcRect.bottom << ")";
  }
  out << "; destination " << c.destWidth << " x " << c.destHeight << " x " << c.destBits << " bits rect ";
  if (c.destNull) {
    out << "null";
  } else {
    out << "(" << c.destRect.left << ", " << c.destRect.top << ", " << c.destRect.right << ", " << c.destRect.bottom
        << ")";
  }
  out << "; nearest " << c.nearest;
  return out.str();
}

RECT RandomRect(std::mt19937& rng, int width, int height) {
  // Width 40 gives left in [-12, 51], so rectangles can start off either side. An extent of -1
  // makes right = left - 1, an empty rectangle.
  std::uniform_int_distribution<int> x(-width / 4 - 2, width + width / 4 + 1), y(-height / 4 - 2, height + height / 4 + 1);
  RECT r = {x(rng), y(rng), 0, 0};
  r.right = r.left + std::uniform_int_distribution<int>(-1, width)(rng);
  r.bottom = r.top + std::uniform_int_distribution<int>(-1, height)(rng);
  return r;
}

CopyCase MakeCase(int n) {
  // Seeded by the case number alone, so DIB_CASE=n rebuilds exactly this case.
  std::mt19937 rng(5000 + n);
  auto size = [&](int most) { return std::uniform_int_distribution<int>(1, most)(rng); };
  CopyCase c{};
  // n % 8 picks the kind: 7 is wide sources and destinations, 6 is sources up to 700 rows, 5 is
  // exact halving.
  const int kind = n % 8;
  const int most = kind == 7 ? 400 : 60;  // a few wide ones for the vector paths
  c.srcWidth = size(most);
  c.srcHeight = size(kind == 6 ? 700 : 40);  // tall ones: more than 257 rows in one band
  c.destWidth = size(most);
  c.destHeight = size(40);
  // Even sizes with the destination at half, and both rectangles null below, so the whole picture
  // maps 2 to 1.
  if (kind == 5) {  // exact halving
    c.srcWidth = 2 * size(most / 2);
    c.srcHeight = 2 * size(20);
    c.destWidth = c.srcWidth / 2;
    c.destHeight = c.srcHeight / 2;
  }
  // Every third case has a 32-bit destination.
  c.destBits = n % 3 == 0 ? 32 : 24;
  c.srcNull = kind == 5 || rng() % 3 == 0;
  c.destNull = kind == 5 || rng() % 3 == 0;
  c.srcRect = RandomRect(rng, c.srcWidth, c.srcHeight);
  c.destRect = RandomRect(rng, c.destWidth, c.destHeight);
  c.nearest = rng() % 4 == 0;
  return c;
}

// The copy and the model start from the same destination bytes and copies of the same rectangles.
// Both the pixels and the clipped rectangles are then compared.
void RunCopyCase(int n, bool print) {
  const CopyCase c = MakeCase(n);
  SCOPED_TRACE("case " + std::to_string(n) + " (rerun alone with DIB_CASE=" + std::to_string(n) + "): " + Describe(c));
  std::mt19937 rng(9000 + n);
  CDibRGB24 src;
  ASSERT_TRUE(src.Create(c.srcWidth, c.srcHeight));
  Randomize(src, rng);
  std::unique_ptr<CDib> dest;
  if (c.destBits == 24) {
    dest.reset(new CDibRGB24);
  } else {
    dest.reset(new CDibAnyDepth(c.destBits));
  }
  ASSERT_TRUE(dest->Create(c.destWidth, c.destHeight));
  Randomize(*dest, rng);
  // The model is taken before the copy, from the randomized destination, so bytes outside the
  // rectangle must match too.
  dib_model::Image model = dib_model::FromDib(*dest);
  RECT s = c.srcRect, d = c.destRect, ms = c.srcRect, md = c.destRect;
  const int live = dib_test::LiveBlocks();
  src.CopyRegion(dest.get(), c.srcNull ? nullptr : &s, c.destNull ? nullptr : &d, 0, c.nearest);
  dib_model::CopyRegion(dib_model::FromDib(src), model, c.srcNull ? nullptr : &ms, c.destNull ? nullptr : &md,
                        c.nearest != FALSE);
  EXPECT_EQ(dib_test::LiveBlocks(), live);
  EXPECT_TRUE(SameRect(s, ms.left, ms.top, ms.right, ms.bottom));
  EXPECT_TRUE(SameRect(d, md.left, md.top, md.right, md.bottom));
  const auto got = PixelBytes(*dest);
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != model.bits[i]) {
      // The model stores the last row first, so byte i lies in row destHeight - 1 - i / rowBytes.
      // Only the first differing byte is reported.
      const int row = c.destHeight - 1 - static_cast<int>(i / model.rowBytes);
      ADD_FAILURE() << "byte " << i << ": row " << row << ", offset " << i % model.rowBytes << ": got "
                    << int(got[i]) << ", want " << int(model.bits[i]);
      break;
    }
  }
  if (print) {
    std::printf("case %d: %s\n", n, Describe(c).c_str());
    for (int y = 0; y < c.destHeight; ++y) {
      std::ostringstream line;
      // Each byte is printed as got/want, both read through row y.
      for (int i = 0; i < model.rowBytes; ++i) line << int(dest->GetRowAddress(y)[i]) << "/" << int(model.Row(y)[i]) << " ";
      std::printf("row %d (got/want): %s\n", y, line.str().c_str());
    }
  }
}

TEST(DibCopyModel, RandomCasesMatchTheModel) {
  // DIB_CASE runs that case alone with a full dump. Otherwise the loop stops after the first
  // failing case.
  if (const char* only = std::getenv("DIB_CASE")) return RunCopyCase(std::atoi(only), true);
  for (int n = 0; n < 400 && !HasFailure(); ++n) RunCopyCase(n, false);
}

// ---------------------------------------------------------------------------------------
// Failing allocations
// ---------------------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  int srcWidth, srcHeight, destWidth, destHeight, destBits;
  BOOL nearest;
};

// Each case fails the 1st, 2nd, ... allocation in turn until a copy runs without failing. A failed
// copy must leave the destination as it was; every copy must leave the source unchanged and free
// what it took.
TEST(DibCopyAllocationFailure, DestinationUnchangedAndNothingLeaks) {
  const FailureCase cases[] = {
      {"nearest, 24 bits", 7, 5, 15, 9, 24, FALSE},   {"nearest, 32 bits", 7, 5, 15, 9, 32, FALSE},
      {"forced nearest", 30, 20, 7, 5, 24, TRUE},     {"averaging in bands", 30, 20, 7, 5, 24, FALSE},
      {"averaging into 32 bits", 30, 20, 7, 5, 32, FALSE}, {"halving", 14, 10, 7, 5, 24, FALSE},
      {"averaging by columns", 3, 600, 2, 1, 24, FALSE}, {"averaging, other depth", 30, 20, 7, 5, 8, FALSE},
  };
  for (const FailureCase& c : cases) {
    std::mt19937 rng(77);
    CDibRGB24 src;
    ASSERT_TRUE(src.Create(c.srcWidth, c.srcHeight));
    Randomize(src, rng);
    const auto source = BlockBytes(src);
    for (int n = 1;; ++n) {
      // The cast gives both branches the type CDib*.
      std::unique_ptr<CDib> dest(c.destBits == 24 ? static_cast<CDib*>(new CDibRGB24) : new CDibAnyDepth(c.destBits));
      ASSERT_TRUE(dest->Create(c.destWidth, c.destHeight));
      Randomize(*dest, rng);
      const auto before = BlockBytes(*dest);
      // The expected result is computed before arming the failure, so the model's own allocations
      // are not counted.
      dib_model::Image expected = dib_model::FromDib(*dest);
      dib_model::CopyRegion(dib_model::FromDib(src), expected, nullptr, nullptr, c.nearest != FALSE);
      const int live = dib_test::LiveBlocks();
      const long asked = dib_test::AllocationCount();
      // Arms a failure for the n-th allocation from here. It is disarmed right after the copy,
      // before BlockBytes and the other checks allocate.
      dib_test::FailAllocation(n);
      src.CopyRegion(dest.get(), nullptr, nullptr, 0, c.nearest);
      // The n-th allocation was reached only if at least n were requested.
      const bool failed = dib_test::AllocationCount() - asked >= n;
      dib_test::FailAllocation(0);
      EXPECT_EQ(dib_test::LiveBlocks(), live) << c.name << ", allocation " << n;
      EXPECT_EQ(BlockBytes(src), source) << c.name;
      if (failed) {
        EXPECT_EQ(BlockBytes(*dest), before) << c.name << ", allocation " << n;
        continue;
      }
      EXPECT_EQ(PixelBytes(*dest), expected.bits) << c.name;
      // Reaching success at n = 1 would mean the path never allocated; each case here is expected
      // to allocate.
      EXPECT_GT(n, 1) << c.name << " allocates";
      break;
    }
  }
}

}  // namespace
