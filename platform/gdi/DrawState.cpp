// DrawStateA: icons, bitmaps, text and callbacks, in the normal, disabled (embossed) and
// mono states.
#include <algorithm>

#include "gdi/Blit.h"

namespace gdi {
namespace detail {
namespace {

// Narrows the DC's clip to a logical box for the life of the object.
class ClipScope {
 public:
  // The user clip is saved before IntersectClipRect narrows it, so the destructor can put back the
  // exact prior state.
  ClipScope(HDC hdc, Dc& dc, int x, int y, int cx, int cy)
      : hdc_(hdc), hadClip_(dc.st.hasUserClip), saved_(dc.st.userClip) {
    RECT box = ExtentRect(x, y, cx, cy);
    IntersectClipRect(hdc, box.left, box.top, box.right, box.bottom);
  }
  // Runs when DrawStateA's lambda returns, so the clip is restored on every path out of the
  // drawing switch, including after a callback.
  ~ClipScope() {
    // Looked up again: a callback may have deleted the DC.
    if (Dc* dc = Lookup<Dc>(hdc_)) {
      dc->st.hasUserClip = hadClip_;
      dc->st.userClip = saved_;
      // The clip state was written directly, so it is flagged as changed.
      MarkClipDirty(*dc);
    }
  }

 private:
  HDC hdc_;
  bool hadClip_;
  Region saved_;
};

// An image's shape: the pixels that are not white once the image is drawn on white.
struct Shape {
  int width = 0, height = 0;
  // One byte per pixel, row by row, width * height entries; 1 marks a pixel of the shape.
  std::vector<uint8_t> on;
};

Shape ShapeOfPixels(const std::vector<uint32_t>& px, int width, int height) {
  Shape s;
  s.width = width;
  s.height = height;
  s.on.resize(px.size());
  // Only the low 24 bits are compared, so alpha never matters: 0x00FFFFFF and 0xFFFFFFFF are both
  // off.
  for (size_t i = 0; i < px.size(); ++i) s.on[i] = (px[i] & 0x00FFFFFF) != 0x00FFFFFF ? 1 : 0;
  return s;
}

Shape ShapeOfIcon(const Icon& icon) {
  // Draw the icon on a white memory picture, as the platform does before embossing.
  std::vector<uint32_t> px(static_cast<size_t>(icon.width) * icon.height, 0x00FFFFFF);
  // Without a colour plane, `mask` holds two planes: the first n entries are the AND mask, the
  // next n the XOR values.
  const bool colored = !icon.color.empty();
  const size_t n = px.size();
  for (size_t i = 0; i < n; ++i) {
    if (icon.hasAlpha) {
      uint32_t c = icon.color[i];
      unsigned a = c >> 24;
      // Fully transparent pixels keep the white background and fall outside the shape.
      if (a == 0) continue;
      // Blend over white.
      unsigned r = (((c >> 16) & 0xFF) * a + 255 * (255 - a) + 127) / 255;
      unsigned g = (((c >> 8) & 0xFF) * a + 255 * (255 - a) + 127) / 255;
      unsigned b = ((c & 0xFF) * a + 255 * (255 - a) + 127) / 255;
      px[i] = (r << 16) | (g << 8) | b;
    } else {
      uint32_t x = colored ? icon.color[i] : icon.mask[i + n];
      // AND/XOR composition over white: an AND of all ones with an XOR of zero leaves white, so
      // the pixel counts as off.
      px[i] = ((px[i] & icon.mask[i]) ^ x) & 0x00FFFFFF;
    }
  }
  return ShapeOfPixels(px, icon.width, icon.height);
}

// Writes one colour into every on pixel at logical (x, y), through the DC's clip; off pixels are
// left untouched.
void PaintShape(Dc& dc, const Shape& s, int x, int y, COLORREF color) {
  Target t = TargetOf(dc);
  if (!t.valid()) return;
  POINT o = DeviceOffset(dc);
  RECT d = ToDeviceRect(ExtentRect(x, y, s.width, s.height), o);
  uint32_t px = TargetPixel(t, color);
  ForEachClipped(dc, t, d, [&](const RECT& r) {
    for (int yy = r.top; yy < r.bottom; ++yy) {
      // Biased so that on[xx] is column xx - d.left of the shape: with d.left = 10 and xx = 12 it
      // reads column 2.
      const uint8_t* on = s.on.data() + static_cast<size_t>(yy - d.top) * s.width - d.left;
      uint32_t* row = t.row(yy);
      for (int xx = r.left; xx < r.right; ++xx)
        if (on[xx]) row[xx] = px;
    }
  });
}

void Emboss(Dc& dc, const Shape& s, int x, int y) {
  // The highlight goes one pixel right and down first, then the shadow is painted over it, so the
  // highlight shows only along the right and lower edges.
  PaintShape(dc, s, x + 1, y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  PaintShape(dc, s, x, y, GetSysColor(COLOR_BTNSHADOW));
}

COLORREF MonoColor(Dc& dc, HBRUSH brush) {
  // A brush with a system colour index (sysColor >= 0) follows the current system colour.
  // Otherwise its logical colour is used. With no brush, the text colour is used.
  if (Brush* b = Lookup<Brush>(brush)) return b->sysColor >= 0 ? GetSysColor(b->sysColor) : b->log.lbColor;
  return dc.st.textColor;
}

BOOL DrawStateText(Dc& dc, HBRUSH brush, LPCSTR text, int length, int x, int y, UINT flags, bool prefix) {
  if (text == nullptr) return FALSE;
  int bytes = length > 0 ? length : static_cast<int>(std::strlen(text));
  std::string s;
  std::vector<int> underlines;
  // Underline positions index the stripped string; DSS_HIDEPREFIX removes ampersands but records
  // no underlines.
  if (prefix) StripPrefixes(text, bytes, (flags & DSS_HIDEPREFIX) == 0, &s, &underlines);
  else s.assign(text, static_cast<size_t>(bytes));
  const int n = static_cast<int>(s.size());
  // Disabled text ignores the brush and background mode: a highlight copy offset by one pixel is
  // overdrawn by a shadow copy.
  if (flags & DSS_DISABLED) {
    DrawTextLine(dc, x + 1, y + 1, s.data(), n, GetSysColor(COLOR_BTNHIGHLIGHT), nullptr, &underlines, nullptr);
    DrawTextLine(dc, x, y, s.data(), n, GetSysColor(COLOR_BTNSHADOW), nullptr, &underlines, nullptr);
    return TRUE;
  }
  COLORREF color = (flags & DSS_MONO) ? MonoColor(dc, brush) : dc.st.textColor;
  // Only normal, non-mono opaque text gets a background box of the measured line size.
  if (dc.st.bkMode == OPAQUE && !(flags & DSS_MONO)) {
    FontFace* face = FaceOf(dc.st.font);
    FillColorLogical(dc, ExtentRect(x, y, TextWidth(face, s.data(), n), LineHeight(face)), dc.st.bkColor);
  }
  DrawTextLine(dc, x, y, s.data(), n, color, nullptr, &underlines, nullptr);
  return TRUE;
}

BOOL DrawStateBitmap(Dc& dc, HBRUSH brush, Bitmap& b, int x, int y, UINT flags) {
  // Both special states draw only the bitmap's non-white shape in flat colours.
  if (flags & (DSS_DISABLED | DSS_MONO)) {
    Shape s = ShapeOfPixels(b.px, b.width, b.height);
    if (flags & DSS_DISABLED) Emboss(dc, s, x, y);
    else PaintShape(dc, s, x, y, MonoColor(dc, brush));
    return TRUE;
  }
  Target dt = TargetOf(dc);
  if (!dt.valid()) return TRUE;
  Target st;
  st.px = b.px.data();
  st.width = b.width;
  st.height = b.height;
  st.stride = b.width;
  st.mono = b.mono;
  st.alpha = b.hasAlpha;
  POINT o = DeviceOffset(dc);
  RECT d = ToDeviceRect(ExtentRect(x, y, b.width, b.height), o);
  BlitParams p = ParamsFor(dc, dt, nullptr, st, SRCCOPY);
  // Source and destination are both the bitmap's own size, so nothing is scaled; cx and cy only
  // bound the clip.
  StretchKernel(dc, dt, d, st, RECT{0, 0, b.width, b.height}, false, false, p);
  return TRUE;
}

}  // namespace
}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

BOOL WINAPI DrawStateA(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx,
                       int cy, UINT flags) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr) return FALSE;
    // The low four bits choose the object type; the remaining bits are state flags.
    const UINT type = flags & 0x000F;
    // The extent: 0 means the object's own size.
    int w = cx, h = cy;
    Icon* icon = nullptr;
    Bitmap* bitmap = nullptr;
    std::string text;
    switch (type) {
      case DST_ICON:
        icon = Lookup<Icon>(reinterpret_cast<HICON>(lData));
        if (icon == nullptr) return FALSE;
        if (w == 0) w = icon->width;
        if (h == 0) h = icon->height;
        break;
      case DST_BITMAP:
        bitmap = Lookup<Bitmap>(reinterpret_cast<HBITMAP>(lData));
        if (bitmap == nullptr) return FALSE;
        if (w == 0) w = bitmap->width;
        if (h == 0) h = bitmap->height;
        break;
      case DST_TEXT:
      case DST_PREFIXTEXT: {
        LPCSTR s = reinterpret_cast<LPCSTR>(lData);
        if (s == nullptr) return FALSE;
        // Text is measured only when an extent is missing, and prefix text is measured without its
        // ampersands.
        if (w == 0 || h == 0) {
          int bytes = wData > 0 ? static_cast<int>(wData) : static_cast<int>(std::strlen(s));
          std::string shown;
          std::vector<int> ul;
          if (type == DST_PREFIXTEXT) StripPrefixes(s, bytes, false, &shown, &ul);
          else shown.assign(s, static_cast<size_t>(bytes));
          FontFace* face = FaceOf(dc->st.font);
          if (w == 0) w = TextWidth(face, shown.data(), static_cast<int>(shown.size()));
          if (h == 0) h = LineHeight(face);
        }
        break;
      }
      case DST_COMPLEX:
        // A callback has no natural size, so both extents must be given and positive.
        if (proc == nullptr || w <= 0 || h <= 0) return FALSE;
        break;
      default: return FALSE;
    }
    // An empty extent, such as empty text measuring 0 wide, succeeds without drawing.
    if (w <= 0 || h <= 0) return TRUE;
    // The disabled look reaches one pixel further right and down.
    const int extra = (flags & DSS_DISABLED) ? 1 : 0;
    ClipScope scope(hdc, *dc, x, y, w + extra, h + extra);
    switch (type) {
      case DST_ICON:
        if (flags & DSS_DISABLED) {
          Emboss(*dc, ShapeOfIcon(*icon), x, y);
        } else if (flags & DSS_MONO) {
          PaintShape(*dc, ShapeOfIcon(*icon), x, y, MonoColor(*dc, brush));
        } else {
          // Icons draw at their own size; w and h only bound the clip.
          DrawIconCore(*dc, *icon, x, y, icon->width, icon->height, DI_NORMAL);
        }
        return TRUE;
      case DST_BITMAP: return DrawStateBitmap(*dc, brush, *bitmap, x, y, flags);
      case DST_TEXT:
      case DST_PREFIXTEXT:
        return DrawStateText(*dc, brush, reinterpret_cast<LPCSTR>(lData), static_cast<int>(wData), x, y, flags,
                             type == DST_PREFIXTEXT);
      case DST_COMPLEX: {
        POINT old;
        // The origin shifts by (x, y) so the callback draws from (0, 0); it is restored whatever
        // the callback returns.
        GetViewportOrgEx(hdc, &old);
        SetViewportOrgEx(hdc, old.x + x, old.y + y, nullptr);
        BOOL ok = proc(hdc, lData, wData, w, h);
        SetViewportOrgEx(hdc, old.x, old.y, nullptr);
        return ok;
      }
      default: return FALSE;
    }
  });
}
