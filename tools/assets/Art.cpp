#include "Art.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265f;

// A box of half sizes (hw, hh) centred on (cx, cy), turned by `angle` radians.
Sdf TurnedBox(float cx, float cy, float hw, float hh, float angle, float radius = 0) {
  Sdf box = Box(-hw, -hh, hw, hh, radius);
  float ca = std::cos(angle), sa = std::sin(angle);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return box(dx * ca + dy * sa, -dx * sa + dy * ca);
  };
}

Sdf Outline(Sdf shape, float halfWidth) {
  return [=](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

struct ReelStyle {
  Rgba bodyLight, bodyDark, rim, hub, hubEdge, windowEdge;
  float rimWidth = 0.07f;   // of the radius
  float edgeWidth = 0.025f; // of the radius: the line round windows and hub
  int windows = 6;
  float windowRadius = 0.21f;
  float windowDistance = 0.56f;
  float hubRadius = 0.2f;
  float spindle = 0.07f;
};

Sdf Windows(float cx, float cy, float R, const ReelStyle& st, float grow = 0) {
  Sdf all;
  for (int i = 0; i < st.windows; ++i) {
    float a = -kPi / 2 + i * 2 * kPi / st.windows;
    Sdf w = Circle(cx + std::cos(a) * st.windowDistance * R, cy + std::sin(a) * st.windowDistance * R,
                   st.windowRadius * R + grow);
    all = all ? Union(all, w) : w;
  }
  return all;
}

void DrawReel(Canvas* c, float cx, float cy, float R, const ReelStyle& st) {
  Sdf holes = Union(Windows(cx, cy, R, st), Circle(cx, cy, st.spindle * R));
  Sdf body = Subtract(Circle(cx, cy, R), holes);
  c->Fill(body, LinearGradient(cx - R, cy - R, st.bodyLight, cx + R, cy + R, st.bodyDark));
  c->Fill(Intersect(body, Ring(cx, cy, R * (1 - st.rimWidth / 2), R * st.rimWidth / 2)), st.rim);
  float e = st.edgeWidth * R;
  c->Fill(Intersect(body, Outline(Windows(cx, cy, R, st), e)), st.windowEdge);
  Sdf hub = Subtract(Circle(cx, cy, st.hubRadius * R), Circle(cx, cy, st.spindle * R));
  c->Fill(hub, st.hub);
  c->Fill(Intersect(Circle(cx, cy, st.hubRadius * R + e), Outline(Circle(cx, cy, st.hubRadius * R), e)), st.hubEdge);
  c->Fill(Outline(Circle(cx, cy, st.spindle * R), e), st.hubEdge);
}

// A film strip along a quadratic curve from p0 (control p1) to p2, `width` wide.
struct Strip {
  float x0, y0, x1, y1, x2, y2, width;
};

void StripPoint(const Strip& s, float t, float* x, float* y, float* nx, float* ny) {
  float u = 1 - t;
  *x = u * u * s.x0 + 2 * u * t * s.x1 + t * t * s.x2;
  *y = u * u * s.y0 + 2 * u * t * s.y1 + t * t * s.y2;
  float dx = 2 * u * (s.x1 - s.x0) + 2 * t * (s.x2 - s.x1);
  float dy = 2 * u * (s.y1 - s.y0) + 2 * t * (s.y2 - s.y1);
  float len = std::hypot(dx, dy);
  *nx = -dy / len;
  *ny = dx / len;
}

float StripLength(const Strip& s) {
  float len = 0, px, py, nx, ny;
  StripPoint(s, 0, &px, &py, &nx, &ny);
  for (int i = 1; i <= 200; ++i) {
    float x, y;
    StripPoint(s, i / 200.0f, &x, &y, &nx, &ny);
    len += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return len;
}

struct StripStyle {
  Rgba base, edge, frame, hole;
  bool holesTransparent = false;
};

void DrawStrip(Canvas* c, const Strip& s, const StripStyle& st) {
  std::vector<std::pair<float, float>> left, right;
  const int steps = 60;
  for (int i = 0; i <= steps; ++i) {
    float x, y, nx, ny;
    StripPoint(s, static_cast<float>(i) / steps, &x, &y, &nx, &ny);
    left.push_back({x + nx * s.width / 2, y + ny * s.width / 2});
    right.push_back({x - nx * s.width / 2, y - ny * s.width / 2});
  }
  std::vector<std::pair<float, float>> outline = left;
  outline.insert(outline.end(), right.rbegin(), right.rend());
  Sdf band = Polygon(outline);
  // Sprocket holes along both edges and frame lines across, spaced along the curve.
  float length = StripLength(s);
  float pitch = s.width * 0.28f;
  int count = static_cast<int>(length / pitch);
  Sdf holes, frames;
  for (int i = 0; i < count; ++i) {
    float t = (i + 0.5f) / count;
    float x, y, nx, ny;
    StripPoint(s, t, &x, &y, &nx, &ny);
    float angle = std::atan2(ny, nx) + kPi / 2;
    float off = s.width * 0.37f;
    Sdf a = TurnedBox(x + nx * off, y + ny * off, s.width * 0.07f, s.width * 0.055f, angle, s.width * 0.025f);
    Sdf b = TurnedBox(x - nx * off, y - ny * off, s.width * 0.07f, s.width * 0.055f, angle, s.width * 0.025f);
    holes = holes ? Union(holes, Union(a, b)) : Union(a, b);
    if (i % 4 == 0) {
      Sdf f = TurnedBox(x, y, s.width * 0.012f, s.width * 0.27f, angle);
      frames = frames ? Union(frames, f) : f;
    }
  }
  Sdf film = st.holesTransparent ? Subtract(band, holes) : band;
  c->Fill(film, st.base);
  Sdf inner = [=](float x, float y) { return band(x, y) + s.width * 0.2f; };  // the picture area
  c->Fill(Intersect(film, Outline(inner, s.width * 0.012f)), st.frame);
  if (frames) c->Fill(Intersect(inner, frames), st.frame);
  c->Fill(Intersect(film, Outline(band, s.width * 0.02f)), st.edge);
  if (!st.holesTransparent) c->Fill(holes, st.hole);
}

ReelStyle BrandReel() {
  ReelStyle st;
  st.bodyLight = Hex(0x5B8EE0);
  st.bodyDark = Hex(0x1D4A9A);
  st.rim = Hex(0x163C7E);
  st.hub = Hex(0xC9D6EE);
  st.hubEdge = Hex(0x163C7E);
  st.windowEdge = Hex(0x143670);
  return st;
}

}  // namespace

void DrawBackground(Canvas* c) {
  c->Clear(Hex(0xFFFFFF));
  const float cx = 478, cy = 188, R = 168;
  // A very soft shadow under the reel.
  c->Fill(Circle(cx + 6, cy + 8, R + 2), RadialGradient(cx + 6, cy + 8, R + 2, Hex(0xEDF1F6, 1), Hex(0xF6F8FB, 0)), 0.8f);
  // The strip leaves the reel at its foot (its start hidden under the reel) and sweeps away
  // to the lower left.
  Strip strip{cx + R * 0.2f, cy + R * 0.86f, cx - R * 1.1f, cy + R * 1.08f, cx - R * 1.95f, 452, 44};
  StripStyle ss;
  ss.base = Hex(0xE9EEF5);
  ss.edge = Hex(0xD7DFEA);
  ss.frame = Hex(0xDDE4EE);
  ss.hole = Hex(0xFFFFFF);
  DrawStrip(c, strip, ss);
  ReelStyle st;
  st.bodyLight = Hex(0xEDF2F8);
  st.bodyDark = Hex(0xDCE4EE);
  st.rim = Hex(0xD1DAE6);
  st.hub = Hex(0xE2E8F0);
  st.hubEdge = Hex(0xCDD7E3);
  st.windowEdge = Hex(0xD5DEE9);
  st.edgeWidth = 0.012f;
  st.rimWidth = 0.05f;
  st.windowRadius = 0.2f;
  st.windowDistance = 0.57f;
  st.hubRadius = 0.17f;
  st.spindle = 0.06f;
  DrawReel(c, cx, cy, R, st);
}

ReelStyle Palette16Reel() {
  ReelStyle st;
  st.bodyLight = Hex(0x0000FF);
  st.bodyDark = Hex(0x0000FF);
  st.rim = Hex(0x000080);
  st.hub = Hex(0xC0C0C0);
  st.hubEdge = Hex(0x000080);
  st.windowEdge = Hex(0x000080);
  st.rimWidth = 0.1f;
  st.windowRadius = 0.19f;
  st.hubRadius = 0.2f;
  st.spindle = 0.06f;
  st.edgeWidth = 0.045f;
  return st;
}

// A straight strip of film in the standard colours, laid on whole pixels: black with white
// perforations along both edges and silver frames between them.
void Palette16Strip(Canvas* c, float s, int x0, int x1, int y0) {
  c->Fill(Box(x0 * s, y0 * s, x1 * s, (y0 + 7) * s), Hex(0x000000));
  for (int x = x0 + 1; x + 1 <= x1; x += 2) {
    c->Fill(Box(x * s, (y0 + 1) * s, (x + 1) * s, (y0 + 2) * s), Hex(0xFFFFFF));
    c->Fill(Box(x * s, (y0 + 5) * s, (x + 1) * s, (y0 + 6) * s), Hex(0xFFFFFF));
  }
  for (int x = x0 + 1; x + 3 <= x1; x += 4) c->Fill(Box(x * s, (y0 + 3) * s, (x + 3) * s, (y0 + 4) * s), Hex(0xC0C0C0));
}

void DrawReelIcon16(Canvas* c, float s) {
  ReelStyle st = Palette16Reel();
  st.rimWidth = 0.16f;
  st.windows = 5;
  st.windowRadius = 0.22f;
  st.windowDistance = 0.56f;
  st.hubRadius = 0.18f;
  st.spindle = 0.0f;
  st.edgeWidth = 0.0f;
  st.hub = Hex(0xFFFFFF);
  DrawReel(c, 8 * s, 8 * s, 7.6f * s, st);
}

void DrawReelIcon32(Canvas* c, float s) {
  Palette16Strip(c, s, 14, 32, 24);
  DrawReel(c, 14 * s, 14 * s, 13.6f * s, Palette16Reel());
}

void DrawDialogIcon32(Canvas* c, float s) {
  // The same reel with its film running out to the left and a silver hub.
  Palette16Strip(c, s, 0, 18, 24);
  ReelStyle st = Palette16Reel();
  st.hub = Hex(0xFFFFFF);
  DrawReel(c, 18 * s, 14 * s, 13.6f * s, st);
}

void DrawReelIconLarge(Canvas* c, float s) {
  StripStyle ss;
  ss.base = Hex(0x2B2E36);
  ss.edge = Hex(0x1A1C22);
  ss.frame = Hex(0x5C6270);
  ss.hole = Hex(0xF2F4F8);
  DrawStrip(c, Strip{33 * s, 59 * s, 48 * s, 62 * s, 63 * s, 52 * s, 12 * s}, ss);
  DrawReel(c, 28 * s, 28 * s, 27 * s, BrandReel());
}

void DrawReelIconSmall256(Canvas* c, float s) {
  ReelStyle st = BrandReel();
  st.windows = 5;
  st.rimWidth = 0.14f;
  st.windowRadius = 0.2f;
  st.hubRadius = 0.22f;
  st.spindle = 0.0f;
  st.edgeWidth = 0.0f;
  DrawReel(c, 8 * s, 8 * s, 7.5f * s, st);
}

void DrawMediaDisc(Canvas* c, float s) {
  const float cx = 20 * s, cy = 20 * s, R = 18.5f * s;
  Sdf disc = Subtract(Circle(cx, cy, R), Circle(cx, cy, 3.2f * s));
  // A silver disc whose surface catches a spectrum of colours as it turns.
  Paint sheen = [=](float x, float y) {
    float a = std::atan2(y - cy, x - cx);
    float r = std::hypot(x - cx, y - cy) / R;
    float band = 0.5f + 0.5f * std::cos(2 * a - 0.6f);
    Rgba hue = {0.5f + 0.5f * std::cos(a * 2), 0.5f + 0.5f * std::cos(a * 2 - 2.1f), 0.5f + 0.5f * std::cos(a * 2 + 2.1f), 1};
    Rgba silver = Mix(Hex(0xE9EDF3), Hex(0xA9B3C2), r);
    return Mix(silver, hue, 0.35f * band * (0.4f + 0.6f * r));
  };
  c->Fill(disc, sheen);
  c->Fill(Subtract(Circle(cx, cy, 7.2f * s), Circle(cx, cy, 3.2f * s)), Hex(0xF6F8FB, 0.9f));
  c->Fill(Outline(Circle(cx, cy, 7.2f * s), 0.35f * s), Hex(0x9AA4B4));
  c->Fill(Outline(Circle(cx, cy, 3.2f * s), 0.4f * s), Hex(0x7E8898));
  c->Fill(Outline(Circle(cx, cy, R - 0.4f * s), 0.45f * s), Hex(0x6F7A8C));
  // A coloured emblem of three interlocking rings on the label area.
  const float er = 2.4f * s;
  const Rgba ring[3] = {Hex(0xE0452B), Hex(0x2FA84F), Hex(0x2A6FD8)};
  for (int i = 0; i < 3; ++i) {
    float a = -kPi / 2 + i * 2 * kPi / 3 + 0.5f;
    float ex = cx + 12.5f * s * std::cos(-0.9f) + std::cos(a) * 1.8f * s;
    float ey = cy + 12.5f * s * std::sin(-0.9f) + std::sin(a) * 1.8f * s;
    c->Fill(Ring(ex, ey, er, 0.55f * s), ring[i]);
  }
  // A bright highlight along the upper left.
  c->Fill(Intersect(disc, TurnedBox(cx - 5 * s, cy - 5 * s, 1.2f * s, 14 * s, -kPi / 4)), Hex(0xFFFFFF, 0.55f));
}

void DrawMoviePlayer(Canvas* c, float s) {
  // A screen on a stand with a play button.
  c->Fill(Box(15 * s, 30 * s, 25 * s, 35 * s), LinearGradient(0, 30 * s, Hex(0x5A6070), 0, 35 * s, Hex(0x3A3F4A)));
  c->Fill(Box(9 * s, 34 * s, 31 * s, 37.5f * s, 1.5f * s), LinearGradient(0, 34 * s, Hex(0x6B7282), 0, 37.5f * s, Hex(0x3E4350)));
  Sdf frame = Box(2 * s, 4 * s, 38 * s, 31 * s, 2.5f * s);
  c->Fill(frame, LinearGradient(0, 4 * s, Hex(0x575D6C), 0, 31 * s, Hex(0x2C3039)));
  Sdf screen = Box(4.5f * s, 6.5f * s, 35.5f * s, 28.5f * s, 1 * s);
  c->Fill(screen, LinearGradient(4 * s, 6 * s, Hex(0x3C76D6), 36 * s, 29 * s, Hex(0x0E2A66)));
  c->Fill(Intersect(screen, Polygon({{4.5f * s, 6.5f * s}, {35.5f * s, 6.5f * s}, {4.5f * s, 19 * s}})), Hex(0xFFFFFF, 0.12f));
  // Film perforations along the top and bottom of the picture.
  for (int i = 0; i < 8; ++i) {
    float x = (7 + i * 3.8f) * s;
    c->Fill(Box(x, 7.6f * s, x + 1.8f * s, 9.2f * s, 0.3f * s), Hex(0xFFFFFF, 0.35f));
    c->Fill(Box(x, 25.8f * s, x + 1.8f * s, 27.4f * s, 0.3f * s), Hex(0xFFFFFF, 0.35f));
  }
  c->Fill(Circle(20 * s, 17.5f * s, 7 * s), Hex(0xFFFFFF, 0.92f));
  c->Fill(Polygon({{17.6f * s, 13.6f * s}, {24.6f * s, 17.5f * s}, {17.6f * s, 21.4f * s}}), Hex(0xE8731C));
  c->Fill(Outline(frame, 0.4f * s), Hex(0x1E2128));
}

void DrawTutorial(Canvas* c, float s) {
  // An open book with a mortarboard resting on it.
  c->Fill(Polygon({{2 * s, 24 * s}, {20 * s, 27.5f * s}, {38 * s, 24 * s}, {38 * s, 36 * s}, {20 * s, 39 * s}, {2 * s, 36 * s}}),
          Hex(0x1F4E9C));
  Sdf leftPage = Polygon({{3.5f * s, 22 * s}, {20 * s, 25.5f * s}, {20 * s, 37 * s}, {3.5f * s, 33.8f * s}});
  Sdf rightPage = Polygon({{20 * s, 25.5f * s}, {36.5f * s, 22 * s}, {36.5f * s, 33.8f * s}, {20 * s, 37 * s}});
  c->Fill(leftPage, LinearGradient(3 * s, 0, Hex(0xFFFFFF), 20 * s, 0, Hex(0xDCE2EA)));
  c->Fill(rightPage, LinearGradient(20 * s, 0, Hex(0xDCE2EA), 37 * s, 0, Hex(0xFFFFFF)));
  for (int i = 0; i < 3; ++i) {
    float dy = (28.5f + i * 2.4f) * s;
    c->Fill(Segment(6 * s, dy - 2.4f * s + 0.0f, 17.5f * s, dy, 0.35f * s), Hex(0x9AA6B8));
    c->Fill(Segment(22.5f * s, dy, 34 * s, dy - 2.4f * s, 0.35f * s), Hex(0x9AA6B8));
  }
  c->Fill(Outline(leftPage, 0.35f * s), Hex(0x6C7788));
  c->Fill(Outline(rightPage, 0.35f * s), Hex(0x6C7788));
  // The cap: skull, board, button and tassel.
  c->Fill(Union(Box(11 * s, 10 * s, 29 * s, 18 * s), Ellipse(20 * s, 18 * s, 9 * s, 3 * s)),
          LinearGradient(0, 10 * s, Hex(0x3A3F4C), 0, 21 * s, Hex(0x1C1F26)));
  Sdf board = Polygon({{20 * s, 2.5f * s}, {37 * s, 9 * s}, {20 * s, 15.5f * s}, {3 * s, 9 * s}});
  c->Fill(board, LinearGradient(0, 2.5f * s, Hex(0x4A505E), 0, 15.5f * s, Hex(0x23262E)));
  c->Fill(Outline(board, 0.35f * s), Hex(0x111318));
  c->Fill(Segment(20 * s, 9 * s, 32.5f * s, 11.5f * s, 0.6f * s), Hex(0xF2C230));
  c->Fill(Segment(32.5f * s, 11.5f * s, 32.5f * s, 19 * s, 0.6f * s), Hex(0xF2C230));
  c->Fill(Box(31.2f * s, 18 * s, 33.8f * s, 22.5f * s, 0.8f * s), Hex(0xE0A91C));
  c->Fill(Circle(20 * s, 9 * s, 1.3f * s), Hex(0xF2C230));
}

void DrawProductBox(Canvas* c, float s) {
  // A product box in oblique view: front, top and side, with the brand's "Q" and reel mark.
  const float x0 = 6, y0 = 20, x1 = 44, y1 = 60, dx = 14, dy = -12;
  Sdf front = Box(x0 * s, y0 * s, x1 * s, y1 * s);
  Sdf top = Polygon({{x0 * s, y0 * s}, {(x0 + dx) * s, (y0 + dy) * s}, {(x1 + dx) * s, (y0 + dy) * s}, {x1 * s, y0 * s}});
  Sdf side = Polygon({{x1 * s, y0 * s}, {(x1 + dx) * s, (y0 + dy) * s}, {(x1 + dx) * s, (y1 + dy) * s}, {x1 * s, y1 * s}});
  c->Fill(top, LinearGradient(0, (y0 + dy) * s, Hex(0x7AA3EA), 0, y0 * s, Hex(0x4C7DD2)));
  c->Fill(side, LinearGradient(x1 * s, 0, Hex(0x1A3F86), (x1 + dx) * s, 0, Hex(0x112C61)));
  c->Fill(front, LinearGradient(x0 * s, y0 * s, Hex(0x2F66C6), x1 * s, y1 * s, Hex(0x1B438F)));
  // A gold band across the front and round the side.
  c->Fill(Box(x0 * s, 48 * s, x1 * s, 52 * s), Hex(0xF2C230));
  c->Fill(Polygon({{x1 * s, 48 * s}, {(x1 + dx) * s, (48 + dy) * s}, {(x1 + dx) * s, (52 + dy) * s}, {x1 * s, 52 * s}}), Hex(0xC79A1E));
  // The "Q".
  TextPainter bold("DejaVu Sans:bold");
  int px = static_cast<int>(28 * s);
  float ascent = 0;
  float w = bold.Measure("Q", px, &ascent);
  bold.Draw(c, "Q", px, (x0 + x1) / 2 * s - w / 2, 42.5f * s, Solid(Hex(0xFFFFFF)));
  // A small reel on the side.
  ReelStyle st = BrandReel();
  st.bodyLight = Hex(0xF6D563);
  st.bodyDark = Hex(0xD9A922);
  st.rim = Hex(0xB88A16);
  st.hub = Hex(0x15346F);
  st.hubEdge = Hex(0xB88A16);
  st.windowEdge = Hex(0xB88A16);
  {
    // Drawn flat, then sheared onto the side face.
    Canvas mark(c->Width(), c->Height());
    const float mx = (x1 + dx / 2) * s, my = 33 * s;
    DrawReel(&mark, mx, my, 5.2f * s, st);
    const int w = c->Width(), h = c->Height();
    std::vector<float> coverage(static_cast<size_t>(w) * h, 0.0f);
    auto source = [&](int x, int y) {
      float t = ((x + 0.5f) / s - x1) / dx;  // 0 at the front edge, 1 at the back
      int sy = static_cast<int>(std::lround(y - (dy * (t - 0.5f)) * s));
      return std::make_pair(x, std::clamp(sy, 0, h - 1));
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto [sx, sy] = source(x, y);
        coverage[static_cast<size_t>(y) * w + x] = mark.At(sx, sy).a;
      }
    c->Blend(coverage, w, h, 0, 0, [&](float fx, float fy) {
      auto [sx, sy] = source(static_cast<int>(fx), static_cast<int>(fy));
      Rgba p = mark.At(sx, sy);
      p.a = 1;
      return p;
    });
  }
  c->Fill(Outline(front, 0.35f * s), Hex(0x0C2250));
  c->Fill(Outline(top, 0.35f * s), Hex(0x0C2250));
  c->Fill(Outline(side, 0.35f * s), Hex(0x0C2250));
}

void DrawMoviesFolder(Canvas* c, float s) {
  // The folder's back with its tab.
  c->Fill(Union(Box(3 * s, 9 * s, 37 * s, 35 * s, 2 * s), Box(3 * s, 6 * s, 16 * s, 12 * s, 1.5f * s)),
          LinearGradient(0, 6 * s, Hex(0xE9B73A), 0, 35 * s, Hex(0xC8921F)));
  // A film strip standing out of it.
  Sdf strip = TurnedBox(21 * s, 13 * s, 14 * s, 5.5f * s, -0.22f);
  c->Fill(strip, Hex(0x2E3038));
  for (int i = -3; i <= 3; ++i) {
    float ca = std::cos(-0.22f), sa = std::sin(-0.22f);
    float lx = i * 3.9f * s, cx = 21 * s, cy = 13 * s;
    for (float ly : {-4.0f * s, 4.0f * s}) {
      c->Fill(TurnedBox(cx + lx * ca - ly * sa, cy + lx * sa + ly * ca, 0.9f * s, 0.7f * s, -0.22f, 0.3f * s), Hex(0xF4F4F4));
    }
    if (i > -3) {
      float fx = (i - 0.5f) * 3.9f * s;
      c->Fill(TurnedBox(cx + fx * ca, cy + fx * sa, 1.6f * s, 2.6f * s, -0.22f, 0.3f * s),
              LinearGradient(0, 10 * s, Hex(0x8FC3F5), 0, 16 * s, Hex(0x3F7FD0)));
    }
  }
  // The front of the folder.
  Sdf front = Polygon({{2 * s, 17 * s}, {38 * s, 17 * s}, {36.5f * s, 35.5f * s}, {3.5f * s, 35.5f * s}});
  c->Fill(front, LinearGradient(0, 17 * s, Hex(0xFFE07A), 0, 35.5f * s, Hex(0xF0BC3C)));
  c->Fill(Segment(3.5f * s, 18.2f * s, 36.5f * s, 18.2f * s, 0.4f * s), Hex(0xFFF3C4));
  c->Fill(Outline(front, 0.35f * s), Hex(0x9C6E12));
  c->Fill(Outline(Union(Box(3 * s, 9 * s, 37 * s, 35 * s, 2 * s), Box(3 * s, 6 * s, 16 * s, 12 * s, 1.5f * s)), 0.35f * s),
          Hex(0x9C6E12));
}

void DrawBanner(Canvas* c, float s) {
  ReelStyle st = BrandReel();
  DrawReel(c, 15 * s, 16 * s, 13 * s, st);
  TextPainter bold("DejaVu Sans:bold");
  int px = static_cast<int>(24 * s);
  bold.Draw(c, "Quillmoor", px, 34 * s, 24.5f * s, LinearGradient(0, 6 * s, Hex(0x244F9E), 0, 25 * s, Hex(0x10295A)));
}

std::vector<std::string> HandCursorArt() {
  // A pointing hand: the index finger up with its tip at the hot spot (5, 1), the other three
  // fingers folded at stepped knuckles, the thumb out to the left. '#' black, '.' white.
  std::vector<std::string> rows = {
      "                ",
      "     ##         ",
      "    #..#        ",
      "    #..#        ",
      "    #..#        ",
      "    #..#        ",
      "    #..###      ",
      "    #..#..###   ",
      "    #..#..#..#  ",
      "    #..#..#..###",
      " ## #..#..#..#..#",
      "#..##..#..#..#..#",
      "#...#...........#",
      " #..............#",
      "  #.............#",
      "  #............#",
      "   #...........#",
      "   #..........#",
      "    #.........#",
      "    #.........#",
      "    ###########",
  };
  rows.resize(32, "");
  for (std::string& r : rows) r.resize(32, ' ');
  return rows;
}

}  // namespace assets
