// DrawTextA: prefixes, line breaking (at newlines and, with DT_WORDBREAK, at blanks; within a
// word too long for a line only with DT_EDITCONTROL),
// tab expansion, alignment, clipping and DT_CALCRECT.
#include <algorithm>

#include "gdi/Internal.h"

namespace gdi {
namespace detail {

// "&&" becomes one '&' and a lone '&' is dropped. With underline set, the position of the
// following character is recorded: "&File" gives "File" with underline {0}. A trailing '&' records
// nothing.
void StripPrefixes(const char* text, int bytes, bool underline, std::string* out, std::vector<int>* underlines) {
  out->clear();
  underlines->clear();
  for (int i = 0; i < bytes; ++i) {
    char c = text[i];
    if (c != '&') {
      out->push_back(c);
      continue;
    }
    if (i + 1 < bytes && text[i + 1] == '&') {  // "&&" is one ampersand
      out->push_back('&');
      ++i;
      continue;
    }
    if (i + 1 < bytes && underline) underlines->push_back(static_cast<int>(out->size()));
  }
}

namespace {

struct Line {
  int start = 0;  // byte offsets into the display text
  int length = 0;
  // Pixel width, filled in by DrawTextA after wrapping; WrapParagraph leaves it 0.
  int width = 0;
};

struct Layout {
  FontFace* face = nullptr;
  bool expandTabs = false;
  int tabWidth = 8;
  const std::string* text = nullptr;

  // Steps a whole code point, so multibyte characters are never split.
  int NextChar(int at) const {
    int next = at;
    NextCodePoint(text->data(), static_cast<int>(text->size()), next);
    return next;
  }

  // Width of [start, start + length) with tabs expanded from the line's start.
  int Width(int start, int length) const {
    int x = 0;
    const std::string& s = *text;
    for (int i = start; i < start + length;) {
      if (s[i] == '\t') {
        // Tab stops count from the given start: with tabWidth 64 and x = 70 a tab moves to 128.
        // Without tab expansion a tab is as wide as one space.
        x = expandTabs ? (x / tabWidth + 1) * tabWidth : x + TextWidth(face, " ", 1);
        ++i;
        continue;
      }
      int next = NextChar(i);
      x += TextWidth(face, s.data() + i, next - i);
      i = next;
    }
    return x;
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Greedy word wrap of one paragraph into lines no wider than maxWidth; blanks at a wrap are
// dropped. A word longer than a whole line stays whole on a line of its own (clipped where it
// is drawn), or with `breakWords` (DT_EDITCONTROL) is broken between characters.
void WrapParagraph(const Layout& lay, int start, int end, int maxWidth, bool breakWords, std::vector<Line>& lines) {
  const std::string& s = *lay.text;
  // An empty paragraph still yields one empty line, so each extra line break adds a line's height.
  if (start == end) {
    lines.push_back(Line{start, 0, 0});
    return;
  }
  int pos = start;
  bool first = true;
  while (pos < end) {
    // Blanks after a wrap are skipped; leading blanks of a paragraph's first line are kept and
    // measured.
    if (!first)
      while (pos < end && IsBlank(s[pos])) ++pos;
    if (pos >= end) break;
    first = false;
    int lineEnd = -1;  // end of the last word that fits
    int i = pos;
    while (i < end) {
      int wordEnd = i;
      while (wordEnd < end && !IsBlank(s[wordEnd])) ++wordEnd;
      // The width is measured from the line start through this word, blanks included, so the whole
      // candidate line must fit.
      if (lay.Width(pos, wordEnd - pos) > maxWidth) break;
      lineEnd = wordEnd;
      i = wordEnd;
      while (i < end && IsBlank(s[i])) ++i;
    }
    int next;
    // When no word fits and breaking is off, the first word is taken whole, even if wider than
    // maxWidth.
    if (lineEnd < 0 && !breakWords) {
      lineEnd = pos;
      while (lineEnd < end && !IsBlank(s[lineEnd])) ++lineEnd;
      next = lineEnd;
    } else if (lineEnd < 0) {
      lineEnd = lay.NextChar(pos);  // at least one character per line
      // Code points are added one at a time while the line still fits; a blank also ends the
      // piece.
      while (lineEnd < end && !IsBlank(s[lineEnd])) {
        int after = lay.NextChar(lineEnd);
        if (lay.Width(pos, after - pos) > maxWidth) break;
        lineEnd = after;
      }
      next = lineEnd;
    } else {
      // i is already past the blanks after the last fitting word, so those blanks belong to
      // neither line.
      next = i;
    }
    lines.push_back(Line{pos, lineEnd - pos, 0});
    pos = next;
  }
}

void DrawLine(Dc& dc, const Layout& lay, const Line& line, int x, int y, const RECT* clip,
              const std::vector<int>& underlines) {
  const std::string& s = *lay.text;
  int segStart = line.start, pen = 0;
  const int end = line.start + line.length;
  // Each tab-free segment is drawn at the pen offset and the pen moves by its measured width,
  // keeping drawing in step with Layout::Width.
  auto flush = [&](int segEnd) {
    if (segEnd <= segStart) return;
    std::vector<int> ul;
    for (int u : underlines)
      if (u >= segStart && u < segEnd) ul.push_back(u - segStart);
    DrawTextLine(dc, x + pen, y, s.data() + segStart, segEnd - segStart, dc.st.textColor, clip, &ul, nullptr);
    pen += lay.Width(segStart, segEnd - segStart);
  };
  for (int i = line.start; i < end; ++i) {
    if (s[i] != '\t') continue;
    flush(i);
    pen = lay.expandTabs ? (pen / lay.tabWidth + 1) * lay.tabWidth : pen + TextWidth(lay.face, " ", 1);
    segStart = i + 1;
  }
  flush(end);
}

// Shortens a line to fit maxWidth with "..." at its end.
void Ellipsize(std::string& s, Line& line, const Layout& lay, int maxWidth) {
  if (line.width <= maxWidth) return;
  const int dots = TextWidth(lay.face, "...", 3);
  int end = line.start + line.length;
  while (end > line.start && lay.Width(line.start, end - line.start) + dots > maxWidth) {
    // After one byte is removed, UTF-8 continuation bytes (10xxxxxx) are skipped too, so the cut
    // lands on a lead byte. If nothing fits, only "..." remains.
    --end;
    while (end > line.start && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  }
  // The tail is replaced in the display text, and the new length includes the three dots.
  s.replace(static_cast<size_t>(end), static_cast<size_t>(line.start + line.length - end), "...");
  line.length = end - line.start + 3;
  line.width = lay.Width(line.start, line.length);
}

}  // namespace
}  // namespace detail
}  // namespace gdi

using namespace gdi::detail;

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return NoThrow<int>(0, [&]() -> int {
    Dc* dc = Lookup<Dc>(hdc);
    if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
    // A negative count means the text is NUL-terminated; a count of 0 leaves no lines.
    int bytes = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    FontFace* face = FaceOf(dc->st.font);
    if (face == nullptr) return 0;
    std::string s;
    std::vector<int> underlines;
    if (format & DT_NOPREFIX) s.assign(text, static_cast<size_t>(bytes));
    else StripPrefixes(text, bytes, (format & DT_HIDEPREFIX) == 0, &s, &underlines);

    Layout lay;
    lay.face = face;
    lay.expandTabs = (format & DT_EXPANDTABS) != 0;
    // Tab stops fall every eight average character widths, at least one pixel, so the tab
    // arithmetic never divides by zero.
    lay.tabWidth = std::max(1, 8 * AveCharWidth(face));
    lay.text = &s;
    const int lineHeight = LineHeight(face);
    const int maxWidth = Sat(int64_t{rect->right} - rect->left);

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
      // Line breaks do not break a single line; they are not drawn either.
      std::string flat;
      std::vector<int> ul;
      size_t u = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        while (u < underlines.size() && underlines[u] < static_cast<int>(i)) ++u;
        if (s[i] == '\r' || s[i] == '\n') continue;
        if (u < underlines.size() && underlines[u] == static_cast<int>(i)) ul.push_back(static_cast<int>(flat.size()));
        flat.push_back(s[i]);
      }
      s.swap(flat);
      underlines.swap(ul);
      lines.push_back(Line{0, static_cast<int>(s.size()), 0});
    } else {
      int start = 0;
      const int n = static_cast<int>(s.size());
      // Running to n inclusive closes the last paragraph, so a trailing line break adds one empty
      // line.
      for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '\n' && s[i] != '\r') continue;
        int end = i;
        if (format & DT_WORDBREAK)
          WrapParagraph(lay, start, end, std::max(0, maxWidth), (format & DT_EDITCONTROL) != 0, lines);
        else lines.push_back(Line{start, end - start, 0});
        // "\r\n" counts as one break; a lone '\r' or '\n' is a break of its own.
        if (i < n && s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
        start = i + 1;
      }
      if (bytes == 0) lines.clear();
    }
    if (bytes == 0) lines.clear();
    int widest = 0;
    for (Line& line : lines) {
      line.width = lay.Width(line.start, line.length);
      // Ellipsis applies only when drawing, so DT_CALCRECT reports unshortened widths.
      if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) Ellipsize(s, line, lay, maxWidth);
      widest = std::max(widest, line.width);
    }
    const int total = Sat(static_cast<int64_t>(lines.size()) * lineHeight);

    // Only measures: right and bottom grow to fit the widest line and every line, and the height
    // is returned.
    if (format & DT_CALCRECT) {
      rect->right = Sat(int64_t{rect->left} + widest);
      rect->bottom = Sat(int64_t{rect->top} + total);
      return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
      // Vertical alignment is for single lines only: with top 0, bottom 30 and line height 16, y =
      // 14 / 2 = 7.
      if (format & DT_VCENTER) y = Sat(rect->top + (int64_t{rect->bottom} - rect->top - lineHeight) / 2);
      else if (format & DT_BOTTOM) y = Sat(int64_t{rect->bottom} - lineHeight);
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    RECT box = *rect;
    for (const Line& line : lines) {
      int x = Sat(rect->left);
      if (format & DT_CENTER) x = Sat(rect->left + (int64_t{maxWidth} - line.width) / 2);
      else if (format & DT_RIGHT) x = Sat(int64_t{rect->right} - line.width);
      // The opaque background covers each line's measured width, trimmed to the rectangle unless
      // DT_NOCLIP is set.
      if (dc->st.bkMode == OPAQUE && line.width > 0) {
        RECT cell = ExtentRect(x, y, line.width, lineHeight);
        if (clip != nullptr) {
          cell.left = std::max(cell.left, box.left);
          cell.top = std::max(cell.top, box.top);
          cell.right = std::min(cell.right, box.right);
          cell.bottom = std::min(cell.bottom, box.bottom);
        }
        FillColorLogical(*dc, cell, dc->st.bkColor);
      }
      DrawLine(*dc, lay, line, x, y, clip ? &box : nullptr, underlines);
      y = Sat(int64_t{y} + lineHeight);
    }
    // For aligned single lines the result is the bottom of the drawn line relative to the top: 7 +
    // 16 = 23 in the example above.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return Sat(int64_t{y} - rect->top);
    return total;
  });
}
