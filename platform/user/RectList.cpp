#include "user/RectList.h"

#include <algorithm>

namespace user {

bool RectList::Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool RectList::Intersection(const RECT& a, const RECT& b, RECT* out) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return false;
  *out = r;
  return true;
}

RECT RectList::Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

long long RectList::Area(const RECT& r) {
  if (IsEmpty(r)) return 0;
  return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

void RectList::Add(const RECT& r) {
  if (IsEmpty(r)) return;
  for (const RECT& have : rects_)
    if (Contains(have, r)) return;
  rects_.erase(std::remove_if(rects_.begin(), rects_.end(), [&](const RECT& have) { return Contains(r, have); }),
               rects_.end());
  if (limit_ == 0) {
    // Exact list: keep the pieces disjoint so that areas add up.
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
      std::vector<RECT> next;
      for (const RECT& p : pieces) {
        RECT cut;
        if (!Intersection(p, have, &cut)) {
          next.push_back(p);
          continue;
        }
        if (p.top < cut.top) next.push_back(RECT{p.left, p.top, p.right, cut.top});
        if (cut.bottom < p.bottom) next.push_back(RECT{p.left, cut.bottom, p.right, p.bottom});
        if (p.left < cut.left) next.push_back(RECT{p.left, cut.top, cut.left, cut.bottom});
        if (cut.right < p.right) next.push_back(RECT{cut.right, cut.top, p.right, cut.bottom});
      }
      pieces.swap(next);
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    return;
  }
  rects_.push_back(r);
  Coalesce();
}

void RectList::AddList(const RectList& other) {
  for (const RECT& r : other.rects_) Add(r);
}

void RectList::Coalesce() {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects_.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        RECT u = Union(rects_[i], rects_[j]);
        if (Area(u) <= Area(rects_[i]) + Area(rects_[j])) {
          rects_[i] = u;
          rects_.erase(rects_.begin() + j);
          // A rectangle the union now covers merges on the next pass.
          merged = true;
          break;
        }
      }
    }
  }
  if (limit_ != 0 && rects_.size() > limit_) {
    RECT b = Bounds();
    rects_.assign(1, b);
  }
}

void RectList::Subtract(const RECT& r) {
  if (IsEmpty(r) || rects_.empty()) return;
  std::vector<RECT> out;
  for (const RECT& p : rects_) {
    RECT cut;
    if (!Intersection(p, r, &cut)) {
      out.push_back(p);
      continue;
    }
    if (p.top < cut.top) out.push_back(RECT{p.left, p.top, p.right, cut.top});
    if (cut.bottom < p.bottom) out.push_back(RECT{p.left, cut.bottom, p.right, p.bottom});
    if (p.left < cut.left) out.push_back(RECT{p.left, cut.top, cut.left, cut.bottom});
    if (cut.right < p.right) out.push_back(RECT{cut.right, cut.top, p.right, cut.bottom});
  }
  rects_.swap(out);
  if (limit_ != 0 && rects_.size() > limit_) Coalesce();
}

void RectList::Intersect(const RECT& r) {
  std::vector<RECT> out;
  for (const RECT& p : rects_) {
    RECT cut;
    if (Intersection(p, r, &cut)) out.push_back(cut);
  }
  rects_.swap(out);
}

void RectList::IntersectList(const RectList& other) {
  std::vector<RECT> out;
  for (const RECT& p : rects_)
    for (const RECT& q : other.rects_) {
      RECT cut;
      if (Intersection(p, q, &cut)) out.push_back(cut);
    }
  rects_.swap(out);
  if (limit_ != 0 && rects_.size() > limit_) Coalesce();
}

void RectList::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

RECT RectList::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_[0];
  for (const RECT& r : rects_) b = Union(b, r);
  return b;
}

}  // namespace user
