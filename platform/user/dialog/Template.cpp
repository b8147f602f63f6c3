// Parsing of dialog templates. Every read goes through a bounded cursor, so a template that
// is cut short or claims more than it holds is refused instead of read past its end.
#include "user/dialog/Template.h"

#include <cstring>

namespace dialog {
namespace {

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr size_t kMaxItems = 4096;         // far beyond any real dialog; bounds the work
constexpr size_t kMaxStringUnits = 32768;  // one string field, in UTF-16 units

// A cursor over the template bytes; offsets are relative to the template's start, which is
// also what item alignment is measured from.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }
  size_t offset() const { return m_offset; }
  const BYTE* here() const { return m_data + m_offset; }

  bool Need(size_t bytes) {
    if (!m_ok || bytes > m_size - m_offset) m_ok = false;
    return m_ok;
  }
  WORD Word() {
    WORD v = 0;
    if (Need(2)) {
      std::memcpy(&v, m_data + m_offset, 2);
      m_offset += 2;
    }
    return v;
  }
  DWORD Dword() {
    DWORD v = 0;
    if (Need(4)) {
      std::memcpy(&v, m_data + m_offset, 4);
      m_offset += 4;
    }
    return v;
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    BYTE v = 0;
    if (Need(1)) v = m_data[m_offset++];
    return v;
  }
  void Skip(size_t bytes) {
    if (Need(bytes)) m_offset += bytes;
  }
  void Align(size_t to) {
    size_t pad = (to - m_offset % to) % to;
    if (pad == 0) return;
    // The padding after the last item may be missing; only a later read needs it.
    if (pad > m_size - m_offset) {
      m_offset = m_size;
      return;
    }
    m_offset += pad;
  }

  // A zero-terminated UTF-16 string.
  std::string String() {
    std::vector<WORD> units;
    for (;;) {
      if (units.size() > kMaxStringUnits) {
        m_ok = false;
        return std::string();
      }
      WORD u = Word();
      if (!m_ok) return std::string();
      if (u == 0) break;
      units.push_back(u);
    }
    return Utf16ToUtf8(units.data(), units.size());
  }

  NameOrOrdinal NameField() {
    NameOrOrdinal n;
    WORD first = Word();
    if (!m_ok || first == 0) return n;
    n.present = true;
    if (first == 0xFFFF) {
      n.isOrdinal = true;
      n.ordinal = Word();
      return n;
    }
    m_offset -= 2;  // the first unit belongs to the string
    n.text = String();
    return n;
  }

 private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_offset = 0;
  bool m_ok = true;
};

bool ReadFont(Reader& r, DialogTemplate& t) {
  t.hasFont = true;
  t.pointSize = r.Word();
  if (t.extended) {
    t.weight = r.Word();
    t.italic = r.Byte() != 0;
    t.charset = r.Byte();
  } else {
    t.weight = FW_NORMAL;
    t.charset = DEFAULT_CHARSET;
  }
  t.face = r.String();
  return r.ok();
}

bool ReadItemClass(Reader& r, DialogItem& item) {
  NameOrOrdinal cls = r.NameField();
  if (!r.ok() || !cls.present) return false;
  if (cls.isOrdinal) {
    const char* name = PredefinedClassName(cls.ordinal);
    if (!name) return false;
    item.className = name;
  } else {
    if (cls.text.empty()) return false;
    item.className = cls.text;
  }
  return true;
}

bool ReadItem(Reader& r, bool extended, DialogItem& item) {
  r.Align(4);
  if (extended) {
    item.helpId = r.Dword();
    item.exStyle = r.Dword();
    item.style = r.Dword();
  } else {
    item.style = r.Dword();
    item.exStyle = r.Dword();
  }
  item.x = r.Short();
  item.y = r.Short();
  item.cx = r.Short();
  item.cy = r.Short();
  item.id = extended ? r.Dword() : r.Word();
  if (!r.ok() || !ReadItemClass(r, item)) return false;
  item.title = r.NameField();
  if (!r.ok()) return false;
  const BYTE* dataStart = r.here();
  WORD extra = r.Word();
  if (!r.ok()) return false;
  if (extra > 0) {
    // The count leads the block that the control receives; the bytes follow it.
    r.Skip(extra);
    if (!r.ok()) return false;
    item.creationData = dataStart;
  }
  return true;
}

}  // namespace

const char* PredefinedClassName(WORD atom) {
  switch (atom) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return nullptr;
  }
}

std::string Utf16ToUtf8(const WORD* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool ParseTemplate(const void* data, size_t size, DialogTemplate& out) {
  out = DialogTemplate();
  if (!data) return false;
  Reader r(static_cast<const BYTE*>(data), size);
  WORD first = r.Word();
  WORD second = r.Word();
  if (!r.ok()) return false;
  size_t count = 0;
  if (second == kExtendedSignature) {
    if (first != 1) return false;  // dlgVer
    out.extended = true;
    out.helpId = r.Dword();
    out.exStyle = r.Dword();
    out.style = r.Dword();
  } else {
    out.style = first | (DWORD(second) << 16);
    out.exStyle = r.Dword();
  }
  count = r.Word();
  out.x = r.Short();
  out.y = r.Short();
  out.cx = r.Short();
  out.cy = r.Short();
  if (!r.ok() || count > kMaxItems) return false;
  out.menu = r.NameField();
  out.windowClass = r.NameField();
  out.title = r.String();
  if (!r.ok()) return false;
  if ((out.style & DS_SETFONT) && !ReadFont(r, out)) return false;
  out.items.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (!ReadItem(r, out.extended, out.items[i])) return false;
  }
  return true;
}

}  // namespace dialog
