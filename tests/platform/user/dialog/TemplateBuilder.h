// A small in-memory builder of dialog templates for the tests: the extended DLGTEMPLATEEX
// with DLGITEMTEMPLATEEX items, or the old DLGTEMPLATE, with UTF-8 texts written as
// UTF-16LE, ordinals, DWORD-aligned items and creation data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Win32.h"

namespace dlgtest {

// Predefined class atoms, written into item templates as ordinal class names.
constexpr uint16_t kButtonAtom = 0x0080;
constexpr uint16_t kStaticAtom = 0x0082;

// A name field: a string, or an ordinal (0xFFFF followed by the number).
struct Name {
  Name() = default;
  // Implicit from text, so a title string or Name("Static") can be passed straight in.
  Name(const char* s) : text(s), present(true) {}
  Name(const std::string& s) : text(s), present(true) {}
  static Name Ordinal(uint16_t v) {
    Name n;
    n.present = true;
    n.isOrdinal = true;
    n.ordinal = v;
    return n;
  }
  std::string text;
  bool present = false;
  bool isOrdinal = false;
  uint16_t ordinal = 0;
};

// One control: class, title, id, style, position and size, with extra written after its length as
// creation data.
struct ItemSpec {
  Name cls;
  Name title;
  uint32_t id = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  std::vector<uint8_t> extra;
};

class TemplateBuilder {
 public:
  TemplateBuilder(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, const std::string& title,
                  uint32_t exStyle = 0)
      : m_style(style), m_exStyle(exStyle), m_x(x), m_y(y), m_cx(cx), m_cy(cy), m_title(title) {}

  TemplateBuilder& Font(uint16_t points, const std::string& face, uint16_t weight = 0, bool italic = false,
                        uint8_t charset = 1) {
    // Build writes the font block only when DS_SETFONT is set, so Font turns it on.
    m_style |= DS_SETFONT;
    m_points = points;
    m_face = face;
    m_weight = weight;
    m_italic = italic;
    m_charset = charset;
    return *this;
  }
  TemplateBuilder& Class(const Name& cls) {
    m_class = cls;
    return *this;
  }
  TemplateBuilder& Item(const ItemSpec& item) {
    m_items.push_back(item);
    return *this;
  }
  TemplateBuilder& Button(uint32_t id, const std::string& text, uint32_t style, int16_t x, int16_t y, int16_t cx,
                          int16_t cy) {
    ItemSpec it;
    it.cls = Name::Ordinal(kButtonAtom);
    it.title = text;
    it.id = id;
    // WS_CHILD and WS_VISIBLE are always added to the given style.
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = x, it.y = y, it.cx = cx, it.cy = cy;
    return Item(it);
  }
  TemplateBuilder& Static(uint32_t id, const Name& title, uint32_t style, int16_t x, int16_t y, int16_t cx,
                          int16_t cy) {
    ItemSpec it;
    it.cls = Name::Ordinal(kStaticAtom);
    it.title = title;
    it.id = id;
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = x, it.y = y, it.cx = cx, it.cy = cy;
    return Item(it);
  }

  // DLGTEMPLATEEX.
  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out;
    // Version 1 followed by the 0xFFFF signature marks the extended form.
    W16(out, 1);
    W16(out, 0xFFFF);
    W32(out, 0);  // help id
    W32(out, m_exStyle);
    W32(out, m_style);
    // Item counts are written in 16 bits.
    W16(out, static_cast<uint16_t>(m_items.size()));
    Coords(out, m_x, m_y, m_cx, m_cy);
    W16(out, 0);  // no menu
    // An absent class Name writes a single zero, for the default dialog class.
    NameField(out, m_class);
    Str(out, m_title);
    // Extended font block: point size, weight, italic byte, charset byte, then the face as a
    // zero-terminated string.
    if (m_style & DS_SETFONT) {
      W16(out, m_points);
      W16(out, m_weight);
      out.push_back(m_italic ? 1 : 0);
      out.push_back(m_charset);
      Str(out, m_face);
    }
    for (const ItemSpec& it : m_items) {
      // Every item starts on a four-byte boundary, because the strings before it leave the length
      // arbitrary.
      Align(out);
      W32(out, it.helpId);
      W32(out, it.exStyle);
      W32(out, it.style);
      Coords(out, it.x, it.y, it.cx, it.cy);
      // Extended items carry a 32-bit id; the old form keeps only the low 16 bits.
      W32(out, it.id);
      NameField(out, it.cls);
      NameField(out, it.title);
      // The creation data's byte count, then the bytes themselves.
      W16(out, static_cast<uint16_t>(it.extra.size()));
      out.insert(out.end(), it.extra.begin(), it.extra.end());
    }
    return out;
  }

  // The old DLGTEMPLATE with DLGITEMTEMPLATE items.
  std::vector<uint8_t> BuildOld() const {
    std::vector<uint8_t> out;
    // The old form has no version or signature and puts style before extended style.
    W32(out, m_style);
    W32(out, m_exStyle);
    W16(out, static_cast<uint16_t>(m_items.size()));
    Coords(out, m_x, m_y, m_cx, m_cy);
    W16(out, 0);
    NameField(out, m_class);
    Str(out, m_title);
    if (m_style & DS_SETFONT) {
      // The old font block has only the point size and face.
      W16(out, m_points);
      Str(out, m_face);
    }
    for (const ItemSpec& it : m_items) {
      Align(out);
      W32(out, it.style);
      W32(out, it.exStyle);
      Coords(out, it.x, it.y, it.cx, it.cy);
      W16(out, static_cast<uint16_t>(it.id));
      NameField(out, it.cls);
      NameField(out, it.title);
      W16(out, static_cast<uint16_t>(it.extra.size()));
      out.insert(out.end(), it.extra.begin(), it.extra.end());
    }
    return out;
  }

  // Offset of cDlgItems in the extended header.
  static constexpr size_t kExCountOffset = 16;

  // Decodes UTF-8 into UTF-16 code units, writing code points above U+FFFF as surrogate pairs.
  static std::u16string Utf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
      uint32_t c = static_cast<unsigned char>(s[i]);
      // The lead byte gives the sequence length; 0xC3 gives 2, 0xE2 gives 3.
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // Keeps the lead byte's payload bits: n = 2 masks with 0x1F, n = 3 with 0x0F, n = 4 with
      // 0x07.
      if (n > 1) c &= (0xFF >> (n + 1));
      // Appends six bits per continuation byte, stopping at the end of a cut-off sequence; C3 A9
      // gives (3 << 6) | 0x29 = 0xE9.
      for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += n;
      // U+1F600 minus 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
      // 0xDE00.
      if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      } else {
        out += static_cast<char16_t>(c);
      }
    }
    return out;
  }

 private:
  static void W16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void W32(std::vector<uint8_t>& o, uint32_t v) {
    W16(o, static_cast<uint16_t>(v & 0xFFFF));
    W16(o, static_cast<uint16_t>(v >> 16));
  }
  static void Coords(std::vector<uint8_t>& o, int16_t x, int16_t y, int16_t cx, int16_t cy) {
    W16(o, static_cast<uint16_t>(x));
    W16(o, static_cast<uint16_t>(y));
    W16(o, static_cast<uint16_t>(cx));
    W16(o, static_cast<uint16_t>(cy));
  }
  static void Align(std::vector<uint8_t>& o) {
    while (o.size() % 4) o.push_back(0);
  }
  // Writes the text as UTF-16LE followed by a zero terminator, so an empty string is a single zero
  // word.
  static void Str(std::vector<uint8_t>& o, const std::string& s) {
    for (char16_t u : Utf16(s)) W16(o, static_cast<uint16_t>(u));
    W16(o, 0);
  }
  static void NameField(std::vector<uint8_t>& o, const Name& n) {
    if (!n.present) {
      W16(o, 0);
    } else if (n.isOrdinal) {
      // An ordinal is written as 0xFFFF followed by its number.
      W16(o, 0xFFFF);
      W16(o, n.ordinal);
    } else {
      Str(o, n.text);
    }
  }

  uint32_t m_style, m_exStyle;
  int16_t m_x, m_y, m_cx, m_cy;
  std::string m_title;
  Name m_class;
  // Written only when Font has set DS_SETFONT; weight, italic and charset appear only in the
  // extended form.
  uint16_t m_points = 0, m_weight = 0;
  bool m_italic = false;
  uint8_t m_charset = 1;
  std::string m_face;
  std::vector<ItemSpec> m_items;
};

}  // namespace dlgtest
