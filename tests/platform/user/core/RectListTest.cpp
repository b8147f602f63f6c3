// The rectangle lists of update regions and clipping, against a plain pixel model.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "user/RectList.h"

namespace {

using user::RectList;

// RandomRect draws coordinates from 0 to kGrid inclusive, so rectangles can touch the grid's edges
// or be empty.
constexpr int kGrid = 32;

// The model holds one flag per pixel. Set clamps each rectangle to the grid, and Keep clears every
// pixel outside r, giving the effect of an intersect.
struct Model {
  bool px[kGrid][kGrid] = {};
  void Set(const RECT& r, bool v) {
    for (int y = std::max(0, (int)r.top); y < std::min(kGrid, (int)r.bottom); ++y)
      for (int x = std::max(0, (int)r.left); x < std::min(kGrid, (int)r.right); ++x) px[y][x] = v;
  }
  void Keep(const RECT& r) {
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x)
        if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom)) px[y][x] = false;
  }
};

// The test is half open: left and top are inside the rectangle, right and bottom are not.
bool Covers(const RectList& l, int x, int y) {
  for (const RECT& r : l.Rects())
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// The sum of piece areas equals the number of covered pixels only when no two pieces overlap; the
// random test checks this at its end.
long long AreaSum(const RectList& l) {
  long long a = 0;
  for (const RECT& r : l.Rects()) a += RectList::Area(r);
  return a;
}

RECT RandomRect(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(0, kGrid);
  int a = pos(rng), b = pos(rng), c = pos(rng), d = pos(rng);
  // The min and max keep left at or below right; equal coordinates give an empty rectangle.
  return RECT{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
}

TEST(RectList, DropsWhatIsCoveredAndJoinsNeighbours) {
  RectList l;
  l.Add(RECT{0, 0, 10, 10});
  l.Add(RECT{2, 2, 5, 5});  // covered
  EXPECT_EQ(l.Size(), 1u);
  // The join leaves a single rectangle that is 20 wide.
  l.Add(RECT{10, 0, 20, 10});  // beside it: the union is no larger than both
  ASSERT_EQ(l.Size(), 1u);
  EXPECT_EQ(l.Rects()[0].right, 20);
  l.Add(RECT{100, 100, 110, 110});  // far away: kept apart
  EXPECT_EQ(l.Size(), 2u);
  l.Add(RECT{-5, -5, 200, 200});  // covers everything
  ASSERT_EQ(l.Size(), 1u);
  EXPECT_EQ(l.Bounds().right, 200);
  l.Add(RECT{5, 5, 5, 9});  // empty
  EXPECT_EQ(l.Size(), 1u);
}

TEST(RectList, OverflowFallsBackToTheBoundingBox) {
  RectList l(4);
  // The fifth rectangle goes past the limit of 4, so the list collapses to the box from 0,0 to the
  // last rectangle's 42,42.
  for (int i = 0; i < 5; ++i) l.Add(RECT{i * 10, i * 10, i * 10 + 2, i * 10 + 2});
  ASSERT_EQ(l.Size(), 1u);
  RECT b = l.Rects()[0];
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 42);
  EXPECT_EQ(b.bottom, 42);
}

TEST(RectList, SubtractingAHoleLeavesAFrame) {
  RectList l(0);
  l.Add(RECT{0, 0, 10, 10});
  // Subtracting the 3×3 hole leaves four pieces around it, with an area of 100 - 9 = 91.
  l.Subtract(RECT{3, 3, 6, 6});
  EXPECT_EQ(l.Size(), 4u);
  EXPECT_EQ(AreaSum(l), 100 - 9);
  EXPECT_FALSE(Covers(l, 4, 4));
  EXPECT_TRUE(Covers(l, 2, 4));
  EXPECT_TRUE(Covers(l, 6, 4));
  l.Subtract(RECT{-1, -1, 11, 11});
  EXPECT_TRUE(l.Empty());
}

// Exact lists must equal the model pixel for pixel and stay disjoint; bounded lists may only
// grow beyond it (painting more is allowed, losing a pixel is not) as long as nothing was
// subtracted.
TEST(RectList, RandomOperationsAgreeWithAPixelModel) {
  // There are 300 seeds of 12 steps each. The draw gives add 6 times in 10, subtract 3 times and
  // intersect once.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    RectList exact(0), bounded(4);
    Model model;
    bool subtracted = false;
    std::uniform_int_distribution<int> op(0, 9);
    for (int step = 0; step < 12; ++step) {
      RECT r = RandomRect(rng);
      int o = op(rng);
      if (o < 6) {
        exact.Add(r);
        bounded.Add(r);
        model.Set(r, true);
      } else if (o < 9) {
        exact.Subtract(r);
        bounded.Subtract(r);
        model.Set(r, false);
        subtracted = true;
      } else {
        exact.Intersect(r);
        bounded.Intersect(r);
        model.Keep(r);
        // An intersect also removes pixels, so it turns off the bounded-list check as well.
        subtracted = true;
      }
    }
    long long count = 0;
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        count += model.px[y][x];
        ASSERT_EQ(Covers(exact, x, y), model.px[y][x]) << "seed " << seed << " at " << x << "," << y;
        if (!subtracted && model.px[y][x]) {
          ASSERT_TRUE(Covers(bounded, x, y)) << "seed " << seed;
        }
      }
    ASSERT_EQ(AreaSum(exact), count) << "seed " << seed << ": pieces overlap";
    // However the operations run, the bounded list never holds more than its 4 rectangles.
    ASSERT_LE(bounded.Size(), 4u) << "seed " << seed;
  }
}

}  // namespace
