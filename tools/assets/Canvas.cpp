/*
 * Implements the shape, paint and canvas routines declared with Canvas. Each shape builder returns
 * a closure that gives the signed distance in pixels (negative inside), and each paint builder
 * returns a closure that gives a straight colour. Canvas::Fill samples both at every pixel centre,
 * turns the distance into coverage and composites through Over into premultiplied storage.
 * TextPainter finds a font file with fontconfig, opens it with FreeType, and hands each rendered
 * glyph bitmap to Blend, which uses the same Over path. Reduced averages square blocks, so a
 * picture can be drawn larger and then scaled down.
 */
#include "Canvas.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assets {

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// The normalised radius k is 1 on the outline. Dividing (k-1) by the gradient of k turns it into
// pixels. For rx=ry=10 at 20 px from the centre: k=2, grad=0.1, result (2-1)/0.1=10, the same as a
// circle.
Sdf Ellipse(float cx, float cy, float rx, float ry) {
  // A close approximation of the distance: the radial distance scaled by the local radius.
  return [=](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::hypot(dx, dy);
    // At the exact centre the gradient is undefined, so the depth is taken as the smaller radius.
    if (k < 1e-6f) return -std::min(rx, ry);
    float gx = dx / rx, gy = dy / ry;
    float grad = std::hypot(gx, gy) / k;
    return (k - 1.0f) / std::max(grad, 1e-6f);
  };
}

Sdf Ring(float cx, float cy, float r, float halfWidth) {
  // Zero on two circles at r±halfWidth, so the band is 2*halfWidth wide.
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}

Sdf Box(float x0, float y0, float x1, float y1, float radius) {
  // Corners are rounded by shrinking the half-extents by radius and subtracting radius again. For
  // box 0..10 with radius 0 at (15,5): qx=5, qy=-5, outside=5, result 5.
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Segment(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float x, float y) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // The projection is clamped to the ends, so the shape is a capsule; a zero-length segment
    // becomes a disc of radius halfWidth at (x0,y0).
    float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
  };
}

// The magnitude is the distance to the nearest edge, and the sign comes from an even-odd crossing
// count, so self-intersecting outlines alternate inside and outside.
Sdf Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      float dx = xj - xi, dy = yj - yi;
      float len2 = dx * dx + dy * dy;
      float t = len2 > 0 ? std::clamp(((x - xi) * dx + (y - yi) * dy) / len2, 0.0f, 1.0f) : 0.0f;
      best = std::min(best, std::hypot(x - (xi + t * dx), y - (yi + t * dy)));
      // Toggles for each edge that straddles the horizontal line through y and crosses it to the
      // right of the point.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
  };
}

// min of two distances gives the union, max gives the intersection, and max(a,-b) removes b from
// a; the zero boundary is exact even where the magnitudes are only bounds.
Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Paint Solid(Rgba c) {
  return [=](float, float) { return c; };
}

Paint LinearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  return [=](float x, float y) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // t is the point's projection onto the axis, clamped, so colour is flat beyond either end; the
    // midpoint gives t=0.5. Mix also interpolates alpha.
    float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return Mix(c0, c1, t);
  };
}

Paint RadialGradient(float cx, float cy, float r, Rgba inner, Rgba outer) {
  // t is the distance over r, so everything past radius r takes the outer colour.
  return [=](float x, float y) { return Mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f)); };
}

// Source-over in premultiplied storage: the straight colour is scaled by the effective alpha.
// Black at a=0.25 over opaque white leaves 0.75 in each channel and alpha 1.
void Canvas::Over(int x, int y, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* p = Px(x, y);
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float opacity) {
  for (int y = 0; y < m_h; ++y) {
    for (int x = 0; x < m_w; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      // A centre exactly on the edge gets 0.5 and one half a pixel inside gets 1, giving a
      // one-pixel anti-aliasing band. Every pixel is evaluated, so each Fill costs the whole
      // canvas area.
      float cov = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
      if (cov > 0) Over(x, y, paint(cx, cy), cov * opacity);
    }
  }
}

// The mask is row-major, mw wide. Mask cells that land off the canvas are skipped, so glyphs can
// hang over the edges.
void Canvas::Blend(const std::vector<float>& coverage, int mw, int mh, int x0, int y0, const Paint& paint) {
  for (int j = 0; j < mh; ++j) {
    int y = y0 + j;
    if (y < 0 || y >= m_h) continue;
    for (int i = 0; i < mw; ++i) {
      int x = x0 + i;
      if (x < 0 || x >= m_w) continue;
      float cov = coverage[static_cast<size_t>(j) * mw + i];
      if (cov > 0) Over(x, y, paint(x + 0.5f, y + 0.5f), cov);
    }
  }
}

// Overwrites rather than composites, storing the colour premultiplied.
void Canvas::Clear(Rgba c) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      float* p = Px(x, y);
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
}

Rgba Canvas::At(int x, int y) const {
  const float* p = Px(x, y);
  // Near-zero alpha returns transparent black instead of dividing by it; the min calls keep the
  // un-premultiplied values at or below 1.
  if (p[3] <= 1e-6f) return {0, 0, 0, 0};
  return {std::min(p[0] / p[3], 1.0f), std::min(p[1] / p[3], 1.0f), std::min(p[2] / p[3], 1.0f), std::min(p[3], 1.0f)};
}

Canvas Canvas::Reduced(int f) const {
  // Integer division, so rows and columns beyond a multiple of f are dropped. Averaging
  // premultiplied values keeps transparent pixels from darkening the edges of shapes.
  Canvas out(m_w / f, m_h / f);
  for (int y = 0; y < out.m_h; ++y)
    for (int x = 0; x < out.m_w; ++x) {
      float s[4] = {0, 0, 0, 0};
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) {
          const float* p = Px(x * f + i, y * f + j);
          for (int k = 0; k < 4; ++k) s[k] += p[k];
        }
      float* o = out.Px(x, y);
      for (int k = 0; k < 4; ++k) o[k] = s[k] / (f * f);
    }
  return out;
}

// Any failed step returns with m_face still null, so Ok() is false and Measure and Draw do
// nothing.
TextPainter::TextPainter(const std::string& pattern) {
  FcInit();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return;
  FcChar8* file = nullptr;
  std::string path;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  FcPatternDestroy(match);
  FT_Library lib;
  if (path.empty() || FT_Init_FreeType(&lib) != 0) return;
  FT_Face face;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return;
  }
  // Stored only after both succeed, so the destructor frees exactly what was opened.
  m_library = lib;
  m_face = face;
}

TextPainter::~TextPainter() {
  if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
  if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

// Advances are 26.6 fixed point, hence /64. The ascent is the tallest bearing above the baseline.
// Each byte is looked up as its own character code, and no kerning is applied.
float TextPainter::Measure(const std::string& text, int pixelSize, float* ascent) {
  if (!m_face) return 0;
  FT_Face face = static_cast<FT_Face>(m_face);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  float width = 0, top = 0;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) continue;
    width += face->glyph->advance.x / 64.0f;
    top = std::max(top, face->glyph->metrics.horiBearingY / 64.0f);
  }
  if (ascent) *ascent = top;
  return width;
}

void TextPainter::Draw(Canvas* canvas, const std::string& text, int pixelSize, float x, float baseline,
                       const Paint& paint) {
  if (!m_face) return;
  FT_Face face = static_cast<FT_Face>(m_face);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  float pen = x;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // Rows in the FreeType buffer are pitch bytes apart, which can exceed the width. The copy
    // packs them tightly and scales grey 0..255 to 0..1.
    std::vector<float> cov(static_cast<size_t>(g->bitmap.width) * g->bitmap.rows);
    for (unsigned j = 0; j < g->bitmap.rows; ++j)
      for (unsigned i = 0; i < g->bitmap.width; ++i)
        cov[j * g->bitmap.width + i] = g->bitmap.buffer[j * g->bitmap.pitch + i] / 255.0f;
    // bitmap_left shifts right from the pen, and bitmap_top is subtracted because canvas y grows
    // downward.
    canvas->Blend(cov, static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows),
                  static_cast<int>(std::lround(pen)) + g->bitmap_left, static_cast<int>(std::lround(baseline)) - g->bitmap_top,
                  paint);
    pen += g->advance.x / 64.0f;
  }
}

}  // namespace assets
