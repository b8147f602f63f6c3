// Text through FreeType with the faces the program carries: the face cache, metrics, glyph
// drawing with grey-scale anti-aliasing, and TextOutA, ExtTextOutA, GetTextExtentPoint32A,
// GetTextMetricsA, GetTextFaceA.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <strings.h>

#include "gdi/Internal.h"

namespace gdi {
namespace detail {

struct Glyph {
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;
};

struct FontFace {
  FT_Face face = nullptr;
  bool synthItalic = false;
  int ascent = 0, descent = 0, height = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
  double widthScale = 1.0;  // glyphs drawn this much narrower than the face's own
  int underlinePos = 1, underlineThickness = 1;  // below the baseline
  int strikePos = 0, strikeThickness = 1;        // above the baseline
  std::unordered_map<uint32_t, Glyph> glyphs;
  int users = 0;  // font objects resolved to this face

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

namespace {

constexpr int kDefaultCellHeight = 16;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

}  // namespace
}  // namespace detail
}  // namespace gdi

// The faces linked into the program (CarriedFaces.c): Liberation Sans, regular and bold.
extern "C" {
extern const unsigned char welcome_face_sans_regular[];
extern const unsigned char welcome_face_sans_regular_end[];
extern const unsigned char welcome_face_sans_bold[];
extern const unsigned char welcome_face_sans_bold_end[];
}

namespace gdi {
namespace detail {
namespace {

struct Match {
  const unsigned char* data = nullptr;
  size_t size = 0;
  bool bold = false;
  double widthScale = 1.0;
};

// Every face is drawn with the faces the program carries, never with one of the machine's:
// the menu looks the same, to the pixel, whatever fonts the machine has, or none. Liberation
// Sans has the advance widths of the classic Arial, which the faces that dialog templates and
// programs name (Tahoma, MS Sans Serif, MS Shell Dlg...) were laid out close to. The bitmap
// face of the classic dialogs sets its 8-point texts about an eighth narrower than Arial
// does, and templates fit their controls to it to the pixel: for its names the face is drawn
// narrowed by that much, so that the texts keep to their lines. Its sizes for denser screens
// were drawn on their own: those of 120-dpi screens as wide as Arial, the larger ones about a
// sixteenth to a twentieth narrower. A dialog of that face then has base units of 6, 8, 9 and 12 pixels at
// 96, 120, 144 and 192 dpi, as the Windows program's come out there, and its texts keep to
// the controls laid out in them at every density. Italics are slanted from the upright faces.
constexpr const char* kCarriedFamily = "Liberation Sans";

// The width of a narrowed face's sizes, up to an em of `maxEm` pixels (0: every larger one).
struct SizeWidth {
  int maxEm;
  double widthScale;
};
const SizeWidth kBitmapSansWidths[] = {
    {11, 0.88},  // 8 points at 96 dpi and smaller
    {14, 1.0},   // 8 points at 120 dpi
    {19, 0.92},  // at 144 dpi
    {0, 0.95},
};

const char* const kNarrowed[] = {"MS Sans Serif", "MS Shell Dlg"};

// The em in pixels that a LOGFONT's height asks for (a cell height holds about 7/6 of it).
int EmOf(const LOGFONTA& lf) { return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 6 / 7; }

double BitmapSansWidth(int em) {
  for (const SizeWidth& w : kBitmapSansWidths)
    if (w.maxEm == 0 || em <= w.maxEm) return w.widthScale;
  return 1.0;
}

void FindFont(const LOGFONTA& lf, Match* m) {
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  m->bold = lf.lfWeight >= FW_SEMIBOLD;
  m->data = m->bold ? welcome_face_sans_bold : welcome_face_sans_regular;
  m->size = static_cast<size_t>(m->bold ? welcome_face_sans_bold_end - welcome_face_sans_bold
                                        : welcome_face_sans_regular_end - welcome_face_sans_regular);
  for (const char* narrowed : kNarrowed)
    if (strcasecmp(face, narrowed) == 0) m->widthScale = BitmapSansWidth(EmOf(lf));
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Sets the size and fills in the metrics of a freshly opened face.
void Measure(FontFace& f, const LOGFONTA& lf) {
  FT_Face face = f.face;
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  double wa = face->ascender, wd = -face->descender;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    wa = os2->usWinAscent;
    wd = os2->usWinDescent;
  }
  if (wa + wd <= 0) {
    wa = upem * 0.8;
    wd = upem * 0.2;
  }
  // Negative heights are the em height, positive ones the cell height (ascent + descent).
  int cell = lf.lfHeight > 0 ? lf.lfHeight : (lf.lfHeight == 0 ? kDefaultCellHeight : 0);
  if (cell > 2000) cell = 2000;
  double em = cell > 0 ? cell * upem / (wa + wd) : std::min<double>(-static_cast<double>(lf.lfHeight), 2000.0);
  if (em < 1) em = 1;
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(em * f.widthScale * 64)),
                   static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
  f.ascent = Round(wa * em / upem);
  f.descent = cell > 0 ? cell - f.ascent : Round(wd * em / upem);
  if (f.descent < 0) f.descent = 0;
  f.height = f.ascent + f.descent;
  f.internalLeading = std::max(0, f.height - Round(em));
  const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea != nullptr) {
    double gap = hhea->Line_Gap - ((wa + wd) - (hhea->Ascender - hhea->Descender));
    f.externalLeading = std::max(0, Round(gap * em / upem));
  }
  f.aveCharWidth = os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                       ? Round(os2->xAvgCharWidth * em * f.widthScale / upem)
                       : 0;
  f.maxCharWidth = Round(face->max_advance_width * em * f.widthScale / upem);
  f.underlineThickness = std::max(1, Round(face->underline_thickness * em / upem));
  f.underlinePos = std::max(1, Round(-face->underline_position * em / upem));
  if (f.underlinePos + f.underlineThickness > f.descent)
    f.underlinePos = std::max(1, f.descent - f.underlineThickness);
  if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
    f.strikePos = Round(os2->yStrikeoutPosition * em / upem);
    f.strikeThickness = std::max(1, Round(os2->yStrikeoutSize * em / upem));
  } else {
    f.strikePos = f.ascent / 3;
    f.strikeThickness = f.underlineThickness;
  }
}

// Faces no font object uses are kept for a font made again later, up to this many; beyond
// it they go, so that a program asking for ever new sizes and faces does not hold them all.
constexpr size_t kFacesKept = 32;

// Fonts of the process, by what decides their pixels: the carried face (regular or bold), its
// narrowing, the height and the slant. Names that draw alike (every name but the narrowed ones
// draws with the same carried face) share one opened face and its glyphs.
std::map<std::string, std::unique_ptr<FontFace>>& Cache() {
  static auto* cache = new std::map<std::string, std::unique_ptr<FontFace>>();
  return *cache;
}

std::string KeyOf(const LOGFONTA& lf, const Match& m) {
  return std::string(m.bold ? "b" : "n") + "|" + std::to_string(m.widthScale) + "|" + std::to_string(lf.lfHeight) +
         "|" + (lf.lfItalic ? "i" : "r");
}

FontFace* Open(const LOGFONTA& lf) {
  Match m;
  FindFont(lf, &m);
  std::string key = KeyOf(lf, m);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  auto f = std::make_unique<FontFace>();
  FT_Library lib = Library();
  if (lib == nullptr || FT_New_Memory_Face(lib, m.data, static_cast<FT_Long>(m.size), 0, &f->face) != 0)
    f->face = nullptr;
  if (f->face == nullptr) return nullptr;
  f->synthItalic = lf.lfItalic != 0;
  f->widthScale = m.widthScale;
  Measure(*f, lf);
  FontFace* raw = f.get();
  if (cache.size() >= kFacesKept) {
    for (auto at = cache.begin(); at != cache.end();) at = at->second->users == 0 ? cache.erase(at) : std::next(at);
  }
  cache.emplace(std::move(key), std::move(f));
  return raw;
}

const Glyph& GlyphOf(FontFace& f, uint32_t cp) {
  auto it = f.glyphs.find(cp);
  if (it != f.glyphs.end()) return it->second;
  Glyph g;
  FT_Face face = f.face;
  if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (f.synthItalic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.coverage.resize(static_cast<size_t>(g.width) * g.height);
      for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
      }
    }
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  }
  return f.glyphs.emplace(cp, std::move(g)).first->second;
}

inline uint32_t Blend(uint32_t d, uint32_t c, unsigned a) {
  if (a >= 255) return c;
  unsigned ia = 255 - a;
  unsigned r = (((c >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia + 127) / 255;
  unsigned g = (((c >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 127) / 255;
  unsigned b = ((c & 0xFF) * a + (d & 0xFF) * ia + 127) / 255;
  return (r << 16) | (g << 8) | b;
}

void BlitGlyph(Dc& dc, const Target& t, const Glyph& g, int gx, int gy, uint32_t color, const RECT* clipDev) {
  if (g.width == 0 || g.height == 0) return;
  RECT box{gx, gy, gx + g.width, gy + g.height};
  if (clipDev != nullptr) {
    box.left = std::max(box.left, clipDev->left);
    box.top = std::max(box.top, clipDev->top);
    box.right = std::min(box.right, clipDev->right);
    box.bottom = std::min(box.bottom, clipDev->bottom);
  }
  ForEachClipped(dc, t, box, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* cov = g.coverage.data() + static_cast<ptrdiff_t>(y - gy) * g.width + (r.left - gx);
      uint32_t* d = t.row(y) + r.left;
      for (int x = 0; x < r.right - r.left; ++x) {
        unsigned a = cov[x];
        if (a == 0) continue;
        if (t.mono) {
          if (a >= 128) d[x] = color;
        } else {
          d[x] = Blend(d[x], color, a);
        }
      }
    }
  });
}

void Bar(Dc& dc, const Target& t, RECT r, uint32_t color, const RECT* clipDev) {
  if (clipDev != nullptr) {
    r.left = std::max(r.left, clipDev->left);
    r.top = std::max(r.top, clipDev->top);
    r.right = std::min(r.right, clipDev->right);
    r.bottom = std::min(r.bottom, clipDev->bottom);
  }
  ForEachClipped(dc, t, r, [&](const RECT& c) { FillRop(t, c, color, PATCOPY); });
}

}  // namespace

uint32_t NextCodePoint(const char* text, int n, int& i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra >= n) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

FontFace* FaceOf(HFONT font) {
  Font* f = Lookup<Font>(font);
  if (f == nullptr) f = Lookup<Font>(Stock(SYSTEM_FONT));
  if (f == nullptr) return nullptr;
  if (f->face == nullptr) {
    f->face = Open(f->log);
    if (f->face != nullptr) ++f->face->users;
  }
  return f->face;
}

size_t CachedFaces() { return Cache().size(); }

int TextWidth(FontFace* face, const char* text, int bytes) {
  if (face == nullptr) return 0;
  int w = 0;
  for (int i = 0; i < bytes;) w += GlyphOf(*face, NextCodePoint(text, bytes, i)).advance;
  return w;
}

int LineHeight(FontFace* face) { return face == nullptr ? 0 : face->height; }

int AveCharWidth(FontFace* face) {
  if (face == nullptr) return 0;
  return face->aveCharWidth > 0 ? face->aveCharWidth : GlyphOf(*face, 'x').advance;
}

void MetricsOf(FontFace* f, const LOGFONTA& log, TEXTMETRICA* tm) {
  *tm = TEXTMETRICA{};
  if (f == nullptr) return;
  tm->tmHeight = f->height;
  tm->tmAscent = f->ascent;
  tm->tmDescent = f->descent;
  tm->tmInternalLeading = f->internalLeading;
  tm->tmExternalLeading = f->externalLeading;
  tm->tmAveCharWidth = AveCharWidth(f);
  tm->tmMaxCharWidth = std::max<LONG>(f->maxCharWidth, tm->tmAveCharWidth);
  tm->tmWeight = log.lfWeight == 0 ? FW_NORMAL : log.lfWeight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = log.lfItalic ? 1 : 0;
  tm->tmUnderlined = log.lfUnderline ? 1 : 0;
  tm->tmStruckOut = log.lfStrikeOut ? 1 : 0;
  bool fixed = FT_IS_FIXED_WIDTH(f->face);
  // TMPF_FIXED_PITCH set means variable pitch; TMPF_VECTOR | TMPF_TRUETYPE.
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 2 | 4 | (log.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = log.lfCharSet;
}

void DrawTextLine(Dc& dc, int x, int y, const char* text, int bytes, COLORREF color, const RECT* clip,
                  const std::vector<int>* underlineChars, const INT* dx) {
  Font* font = Lookup<Font>(dc.st.font);
  FontFace* face = FaceOf(dc.st.font);
  if (face == nullptr) return;
  Target t = TargetOf(dc);
  if (!t.valid()) return;
  const POINT o = DeviceOffset(dc);
  RECT clipDev;
  if (clip != nullptr) clipDev = ToDeviceRect(*clip, o);
  const RECT* cd = clip != nullptr ? &clipDev : nullptr;
  const uint32_t px = TargetPixel(t, color);
  const int baseline = Sat(int64_t{y} + o.y + face->ascent);
  const int startX = Sat(int64_t{x} + o.x);
  int pen = startX;
  size_t next = 0;  // next prefix underline to draw
  for (int i = 0; i < bytes;) {
    int at = i;
    uint32_t cp = NextCodePoint(text, bytes, i);
    const Glyph& g = GlyphOf(*face, cp);
    BlitGlyph(dc, t, g, pen + g.left, baseline - g.top, px, cd);
    int advance = dx != nullptr ? dx[at] : g.advance;
    if (underlineChars != nullptr) {
      while (next < underlineChars->size() && (*underlineChars)[next] < at) ++next;
      if (next < underlineChars->size() && (*underlineChars)[next] == at) {
        int top = baseline + face->underlinePos;
        Bar(dc, t, RECT{pen, top, pen + std::max(1, g.advance), top + face->underlineThickness}, px, cd);
      }
    }
    pen = Sat(int64_t{pen} + advance);
    if (pen - startX > (1 << 22)) break;  // far beyond anything a target shows
  }
  if (font != nullptr && font->log.lfUnderline) {
    int top = baseline + face->underlinePos;
    Bar(dc, t, RECT{startX, top, pen, top + face->underlineThickness}, px, cd);
  }
  if (font != nullptr && font->log.lfStrikeOut) {
    int top = baseline - face->strikePos;
    Bar(dc, t, RECT{startX, top, pen, top + face->strikeThickness}, px, cd);
  }
}

Font::~Font() {
  if (face != nullptr) --face->users;
}

}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

namespace {
int TextBytes(LPCSTR text, int count) {
  if (text == nullptr) return 0;
  if (count < 0) return static_cast<int>(std::strlen(text));
  return count;
}
}  // namespace

BOOL WINAPI GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr || tm == nullptr) return FALSE;
    Font* font = Lookup<Font>(dc->st.font);
    FontFace* face = FaceOf(dc->st.font);
    if (font == nullptr || face == nullptr) return FALSE;
    MetricsOf(face, font->log, tm);
    return TRUE;
  });
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    FontFace* face = FaceOf(dc->st.font);
    if (face == nullptr) return FALSE;
    size->cx = TextWidth(face, text, count);
    size->cy = face->height;
    return TRUE;
  });
}

int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR faceName) {
  return NoThrow<int>(0, [&]() -> int {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr) return 0;
    Font* font = Lookup<Font>(dc->st.font);
    if (font == nullptr) return 0;
    std::string name = font->log.lfFaceName;
    if (name.empty()) {
      FontFace* face = FaceOf(dc->st.font);
      if (face != nullptr) name = kCarriedFamily;
    }
    if (faceName == nullptr) return static_cast<int>(name.size()) + 1;
    if (count <= 0) return 0;
    int n = std::min<int>(count - 1, static_cast<int>(name.size()));
    std::memcpy(faceName, name.data(), static_cast<size_t>(n));
    faceName[n] = '\0';
    return n + 1;
  });
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT* dx) {
  return NoThrow<BOOL>(FALSE, [&]() -> BOOL {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr) return FALSE;
    if (count > 0 && text == nullptr) return FALSE;
    if (count > (1u << 24)) return FALSE;
    RECT box{0, 0, 0, 0};
    bool hasRect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) box = Normalized(*rect);  // CDC::Draw3dRect passes negative extents
    if (hasRect && (options & ETO_OPAQUE)) FillColorLogical(*dc, box, dc->st.bkColor);
    if (count == 0) return TRUE;
    FontFace* face = FaceOf(dc->st.font);
    if (face == nullptr) return FALSE;
    int bytes = static_cast<int>(count);
    if (dc->st.bkMode == OPAQUE) {
      int width = 0;
      if (dx != nullptr) {
        for (int i = 0; i < bytes;) {
          int at = i;
          NextCodePoint(text, bytes, i);
          width = Sat(int64_t{width} + dx[at]);
        }
      } else {
        width = TextWidth(face, text, bytes);
      }
      RECT cell = ExtentRect(x, y, width, face->height);
      if (hasRect && (options & ETO_CLIPPED)) {
        cell.left = std::max(cell.left, box.left);
        cell.top = std::max(cell.top, box.top);
        cell.right = std::min(cell.right, box.right);
        cell.bottom = std::min(cell.bottom, box.bottom);
      }
      FillColorLogical(*dc, cell, dc->st.bkColor);
    }
    DrawTextLine(*dc, x, y, text, bytes, dc->st.textColor, (hasRect && (options & ETO_CLIPPED)) ? &box : nullptr,
                 nullptr, dx);
    return TRUE;
  });
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (count < 0 || (text == nullptr && count > 0)) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(TextBytes(text, count)), nullptr);
}
