// A small anti-aliased painter for the asset generator: shapes as signed distance functions
// (negative inside, in pixels), painted with a solid colour or a colour function, and text
// through FreeType. Pixels are premultiplied RGBA floats in 0..1.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied)
};

inline Rgba Hex(unsigned rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Shapes (coordinates in pixels, pixel centres at +0.5).
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf Ring(float cx, float cy, float r, float halfWidth);
Sdf Box(float x0, float y0, float x1, float y1, float radius = 0);
Sdf Segment(float x0, float y0, float x1, float y1, float halfWidth);
Sdf Polygon(std::vector<std::pair<float, float>> points);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

Paint Solid(Rgba c);
Paint LinearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint RadialGradient(float cx, float cy, float r, Rgba inner, Rgba outer);

class Canvas {
 public:
  Canvas(int width, int height) : m_w(width), m_h(height), m_px(static_cast<size_t>(width) * height * 4, 0.0f) {}
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
  void Fill(const Sdf& shape, Rgba colour) { Fill(shape, Solid(colour)); }
  // Paints the colour through a coverage mask (0..1) placed at (x, y).
  void Blend(const std::vector<float>& coverage, int mw, int mh, int x, int y, const Paint& paint);
  void Clear(Rgba c);

  // Straight RGBA at a pixel.
  Rgba At(int x, int y) const;
  // The picture reduced by an integer factor (averaging in premultiplied space).
  Canvas Reduced(int factor) const;

 private:
  float* Px(int x, int y) { return &m_px[(static_cast<size_t>(y) * m_w + x) * 4]; }
  const float* Px(int x, int y) const { return &m_px[(static_cast<size_t>(y) * m_w + x) * 4]; }
  void Over(int x, int y, Rgba c, float coverage);

  int m_w, m_h;
  std::vector<float> m_px;
};

// Text through FreeType with the face fontconfig gives for `pattern` ("DejaVu Sans:bold").
class TextPainter {
 public:
  explicit TextPainter(const std::string& pattern);
  ~TextPainter();
  bool Ok() const { return m_face != nullptr; }
  // Width in pixels of `text` at `pixelSize`; the ascent in *ascent.
  float Measure(const std::string& text, int pixelSize, float* ascent = nullptr);
  void Draw(Canvas* canvas, const std::string& text, int pixelSize, float x, float baseline, const Paint& paint);

 private:
  void* m_library = nullptr;
  void* m_face = nullptr;
};

}  // namespace assets
