// A short list of rectangles (right and bottom exclusive) for update regions, damage and
// visible areas. A bounded list coalesces: a rectangle already covered is dropped, two are
// joined when their union is no larger than both together, and an overflowing list falls
// back to its bounding box (painting a little more is always allowed). An unbounded list
// (limit 0) stays exact, as clipping needs.
#pragma once

#include <cstddef>
#include <vector>

#include "Win32.h"

namespace user {

class RectList {
 public:
  static constexpr size_t kDefaultLimit = 8;

  explicit RectList(size_t limit = kDefaultLimit) : limit_(limit) {}

  void Add(const RECT& r);
  void AddList(const RectList& other);
  void Subtract(const RECT& r);
  void Intersect(const RECT& r);
  void IntersectList(const RectList& other);
  void Offset(int dx, int dy);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  RECT Bounds() const;
  const std::vector<RECT>& Rects() const { return rects_; }
  size_t Size() const { return rects_.size(); }

  static bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
  static bool Contains(const RECT& outer, const RECT& inner);
  static bool Intersection(const RECT& a, const RECT& b, RECT* out);
  static RECT Union(const RECT& a, const RECT& b);
  static long long Area(const RECT& r);

 private:
  void Coalesce();

  size_t limit_;
  std::vector<RECT> rects_;
};

}  // namespace user
