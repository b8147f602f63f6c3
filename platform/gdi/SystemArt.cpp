// The system cursors (pixel art: black, white and transparent) and the system icons
// (shapes rendered with 4x4 supersampling into an alpha channel).
#include "gdi/SystemArt.h"

#include <cmath>
#include <functional>
#include <vector>

namespace gdi {
namespace detail {
namespace {

// Cursors are this size, and the icon shapes are laid out on a grid of this many units.
constexpr int kSize = 32;

// 'X' black, '.' white, ' ' transparent; rows shorter than the cursor are padded.
const char* const kArrow[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      X..X",
    "      X..X",
    "       XX",
};

const char* const kHand[] = {
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    "    X..X..X..X.X",
    "XX  X..X..X..X..X",
    "X..XX...........X",
    "X...X...........X",
    " X..............X",
    "  X.............X",
    "  X............X",
    "   X...........X",
    "   X..........X",
    "    X.........X",
    "    X........X",
    "     X.......X",
    "     X.......X",
    "     XXXXXXXXX",
};

// Black strokes only; a white outline is added around them.
const char* const kIBeam[] = {
    "XXX XXX",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "XXX XXX",
};

struct Art {
  char px[kSize][kSize];
};

// Every cell starts transparent. Characters past the 32x32 grid after the dx, dy shift are
// dropped.
Art FromRows(const char* const* rows, int count, int dx, int dy) {
  Art a;
  for (auto& row : a.px)
    for (char& c : row) c = ' ';
  for (int y = 0; y < count; ++y)
    for (int x = 0; rows[y][x] != '\0'; ++x)
      if (y + dy < kSize && x + dx < kSize) a.px[y + dy][x + dx] = rows[y][x];
  return a;
}

void Outline(Art& a) {
  // Reading from a copy stops new white cells from spreading the outline further.
  Art copy = a;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (copy.px[y][x] != ' ') continue;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          int yy = y + j, xx = x + i;
          // Any transparent cell among the 8 neighbours of a black cell turns white.
          if (yy >= 0 && yy < kSize && xx >= 0 && xx < kSize && copy.px[yy][xx] == 'X') a.px[y][x] = '.';
        }
    }
}

// The hourglass: bars at the top and bottom, a glass narrowing to a waist, sand below.
Art Hourglass() {
  Art a;
  for (auto& row : a.px)
    for (char& c : row) c = ' ';
  // The bars are two rows thick, on rows 5 and 6 and on rows 26 and 27.
  const int left = 8, right = 22, top = 5, bottom = 27;  // bars span [left, right]
  for (int x = left; x <= right; ++x) {
    a.px[top][x] = a.px[top + 1][x] = 'X';
    a.px[bottom][x] = a.px[bottom - 1][x] = 'X';
  }
  const int glassTop = top + 2, glassBottom = bottom - 2;
  const double mid = (glassTop + glassBottom) / 2.0, cx = (left + right) / 2.0;
  for (int y = glassTop; y <= glassBottom; ++y) {
    // t runs from 0 at the waist to 1 at the glass ends. With glass rows 7 to 25, mid is 16, so
    // row 7 gives t = 1.
    double t = std::fabs(y - mid) / (mid - glassTop);
    // The half-width runs from 1 to 6. At the waist this gives walls at 14 and 16 around cx = 15,
    // and at the ends walls at 9 and 21.
    int half = static_cast<int>(std::lround(1 + 5 * t));
    int l = static_cast<int>(std::lround(cx - half)), r = static_cast<int>(std::lround(cx + half));
    a.px[y][l] = a.px[y][r] = 'X';
    for (int x = l + 1; x < r; ++x) {
      // Sand fills the rows below 18 and rows 13 to 15. From the waist down it also fills the
      // centre column x = 15 as a falling stream.
      bool sand = (y > mid + 2) || (y < mid && y > mid - 4) || (std::fabs(x - cx) < 0.6 && y > mid);
      a.px[y][x] = sand ? 'X' : '.';
    }
  }
  Outline(a);
  return a;
}

std::unique_ptr<Icon> CursorFrom(const Art& a, int hotX, int hotY, display::SystemCursor kind) {
  auto icon = std::make_unique<Icon>();
  icon->isIcon = false;
  icon->width = icon->height = kSize;
  icon->hotX = hotX;
  icon->hotY = hotY;
  icon->cursorKind = kind;
  // The mask holds two 32x32 planes: the AND plane first, then the XOR plane.
  icon->mask.assign(static_cast<size_t>(kSize) * kSize * 2, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      char c = a.px[y][x];
      size_t i = static_cast<size_t>(y) * kSize + x;
      // Transparent cells keep the screen (AND all ones, XOR 0). White cells give AND 0 and XOR
      // white, and black cells give 0 in both planes.
      icon->mask[i] = c == ' ' ? 0x00FFFFFF : 0;                             // AND: keep the screen
      icon->mask[i + kSize * kSize] = c == '.' ? 0x00FFFFFF : 0;             // XOR: white
    }
  return icon;
}

// ------------------------------------------------------------------------------------
// Icons
// ------------------------------------------------------------------------------------
using Shape = std::function<bool(double x, double y)>;

// The shapes are drawn on a grid of kSize x kSize; a canvas of another side samples them there.
struct Canvas {
  // Members are initialised in declaration order, and side is declared before the vectors, so
  // Area() sees it already set.
  explicit Canvas(int side) : side(side), r(Area()), g(Area()), b(Area()), a(Area()) {}

  // Straight ARGB accumulated as premultiplied floats.
  int side;
  std::vector<double> r, g, b, a;

  size_t Area() const { return static_cast<size_t>(side) * static_cast<size_t>(side); }

  void Paint(const Shape& inside, uint32_t rgb) {
    const double cr = ((rgb >> 16) & 0xFF) / 255.0, cg = ((rgb >> 8) & 0xFF) / 255.0, cb = (rgb & 0xFF) / 255.0;
    // Each canvas pixel covers grid units of the 32-unit shape space. At side 16, grid is 2 and
    // pixel (0,0) samples from 0.25 to 1.75.
    const double grid = static_cast<double>(kSize) / side;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        int hits = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) hits += inside((x + (i + 0.5) / 4) * grid, (y + (j + 0.5) / 4) * grid) ? 1 : 0;
        if (hits == 0) continue;
        double cov = hits / 16.0;
        size_t k = static_cast<size_t>(y) * side + x;
        // Each layer is composited over what is already there using its coverage, so a later Paint
        // covers earlier ones. Colours here are 0xRRGGBB, not the 0x00BBGGRR of COLORREF.
        r[k] = cr * cov + r[k] * (1 - cov);
        g[k] = cg * cov + g[k] * (1 - cov);
        b[k] = cb * cov + b[k] * (1 - cov);
        a[k] = cov + a[k] * (1 - cov);
      }
  }

  std::unique_ptr<Icon> ToIcon() const {
    auto icon = std::make_unique<Icon>();
    icon->isIcon = true;
    icon->width = icon->height = side;
    icon->hotX = icon->hotY = side / 2;
    icon->hasAlpha = true;
    icon->color.resize(Area());
    icon->mask.resize(Area());
    for (size_t k = 0; k < Area(); ++k) {
      auto to8 = [&](double v) { return static_cast<uint32_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); };
      uint32_t alpha = to8(a[k]);
      // Dividing by alpha turns premultiplied values back into straight colour. Fully transparent
      // pixels get black.
      uint32_t rr = a[k] > 0 ? to8(r[k] / a[k]) : 0, gg = a[k] > 0 ? to8(g[k] / a[k]) : 0,
               bb = a[k] > 0 ? to8(b[k] / a[k]) : 0;
      icon->color[k] = (alpha << 24) | (rr << 16) | (gg << 8) | bb;
      // The mask marks a pixel opaque once alpha reaches 128 of 255.
      icon->mask[k] = alpha >= 128 ? 0 : 0x00FFFFFF;
    }
    return icon;
  }
};

Shape Disc(double cx, double cy, double radius) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Segment(double x0, double y0, double x1, double y1, double halfWidth) {
  return [=](double x, double y) {
    double vx = x1 - x0, vy = y1 - y0;
    double len2 = vx * vx + vy * vy;
    // The point is projected onto the segment, with t clamped to the segment's length, so the
    // shape is a capsule with round ends. A zero-length segment becomes a disc around (x0, y0).
    double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    double dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
  };
}

Shape Box(double l, double t, double r, double b) {
  // The box is half-open: left and top are inside, right and bottom are not.
  return [=](double x, double y) { return x >= l && x < r && y >= t && y < b; };
}

Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    auto side = [](double px, double py, double qx, double qy, double x, double y) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // A point is inside when no two edge tests have opposite signs, so either winding order of the
    // corners works. Points on an edge count as inside.
    return !(neg && pos);
  };
}

Shape Arc(double cx, double cy, double radius, double halfWidth, double fromDeg, double toDeg) {
  return [=](double x, double y) {
    // Not std::hypot: the C library gave it a new version in 2.35, past the program's floor.
    // The squares of the pixel offsets add up exactly, so the root is the same number.
    double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    if (std::fabs(d - radius) > halfWidth) return false;
    // In this y-down grid, angles grow clockwise on screen. 90 is straight down.
    double ang = std::atan2(y - cy, x - cx) * 180 / M_PI;
    if (ang < 0) ang += 360;
    // When fromDeg exceeds toDeg, the range wraps through 0. The question mark's 150 to 90
    // therefore covers everything except 90 to 150.
    return fromDeg <= toDeg ? (ang >= fromDeg && ang <= toDeg) : (ang >= fromDeg || ang <= toDeg);
  };
}

std::unique_ptr<Icon> ErrorIcon(int side) {
  Canvas c(side);
  // A smaller disc painted over a larger one leaves a 1.2-unit dark rim.
  c.Paint(Disc(16, 16, 15), 0x800000);
  c.Paint(Disc(16, 16, 13.8), 0xE02020);
  c.Paint(Segment(10.5, 10.5, 21.5, 21.5, 2.0), 0xFFFFFF);
  c.Paint(Segment(21.5, 10.5, 10.5, 21.5, 2.0), 0xFFFFFF);
  return c.ToIcon();
}

std::unique_ptr<Icon> WarningIcon(int side) {
  Canvas c(side);
  c.Paint(Triangle(16, 1.5, 30.5, 28.5, 1.5, 28.5), 0x000000);
  c.Paint(Triangle(16, 4.2, 28.2, 27.2, 3.8, 27.2), 0xFFD800);
  c.Paint(Segment(16, 10.5, 16, 19.5, 1.7), 0x000000);
  c.Paint(Disc(16, 23.5, 1.8), 0x000000);
  return c.ToIcon();
}

std::unique_ptr<Icon> InformationIcon(int side) {
  Canvas c(side);
  c.Paint(Disc(16, 16, 15), 0x103880);
  c.Paint(Disc(16, 16, 13.8), 0x2F6FD0);
  c.Paint(Disc(16, 9, 2.2), 0xFFFFFF);
  c.Paint(Box(14, 13, 18, 24), 0xFFFFFF);
  c.Paint(Box(12.5, 13, 18, 14.8), 0xFFFFFF);
  c.Paint(Box(12.5, 22.5, 19.5, 24.5), 0xFFFFFF);
  return c.ToIcon();
}

std::unique_ptr<Icon> QuestionIcon(int side) {
  Canvas c(side);
  c.Paint(Disc(16, 16, 15), 0x103880);
  c.Paint(Disc(16, 16, 13.8), 0x2F6FD0);
  c.Paint(Arc(16, 12, 4.8, 1.7, 150, 90), 0xFFFFFF);
  c.Paint(Segment(16, 16.8, 16, 19.5, 1.7), 0xFFFFFF);
  c.Paint(Disc(16, 24, 1.9), 0xFFFFFF);
  return c.ToIcon();
}

std::unique_ptr<Icon> ApplicationIcon(int side) {
  Canvas c(side);
  c.Paint(Box(2, 4, 30, 28), 0x000000);
  c.Paint(Box(3, 5, 29, 27), 0xFFFFFF);
  c.Paint(Box(3, 5, 29, 10), 0x000080);
  c.Paint(Box(25, 6, 28, 9), 0xC0C0C0);
  return c.ToIcon();
}

}  // namespace

// sizeof over the row arrays counts their rows. An enum value without a case returns nullptr.
std::unique_ptr<Icon> MakeSystemCursor(display::SystemCursor kind) {
  switch (kind) {
    case display::SystemCursor::Arrow:
      return CursorFrom(FromRows(kArrow, sizeof(kArrow) / sizeof(kArrow[0]), 0, 0), 0, 0, kind);
    case display::SystemCursor::Hand:
      return CursorFrom(FromRows(kHand, sizeof(kHand) / sizeof(kHand[0]), 0, 0), 5, 0, kind);
    case display::SystemCursor::IBeam: {
      // The I-beam strokes are shifted to (12,8), then outlined, so the white border is added
      // around them at that position.
      Art a = FromRows(kIBeam, sizeof(kIBeam) / sizeof(kIBeam[0]), 12, 8);
      Outline(a);
      return CursorFrom(a, 15, 16, kind);
    }
    case display::SystemCursor::Wait: return CursorFrom(Hourglass(), 15, 16, kind);
  }
  return nullptr;
}

std::unique_ptr<Icon> MakeSystemIcon(uintptr_t id, int side) {
  // Sides outside 1 to 256 return nullptr, which bounds the canvas allocation.
  if (side < 1 || side > 256) return nullptr;
  switch (id) {
    // The application and logo ids draw the same icon.
    case 32512: return ApplicationIcon(side);  // IDI_APPLICATION
    case 32513: return ErrorIcon(side);        // IDI_HAND / IDI_ERROR
    case 32514: return QuestionIcon(side);     // IDI_QUESTION
    case 32515: return WarningIcon(side);      // IDI_EXCLAMATION / IDI_WARNING
    case 32516: return InformationIcon(side);  // IDI_ASTERISK / IDI_INFORMATION
    case 32517: return ApplicationIcon(side);  // IDI_WINLOGO
    default: return nullptr;
  }
}

}  // namespace detail
}  // namespace gdi
