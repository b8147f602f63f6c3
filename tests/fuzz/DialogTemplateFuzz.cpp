// Fuzz target: dialog templates. The bytes are a template (extended or old) of exactly that
// size. The reader must refuse or take it without reading past its end; what it takes must
// read the same with bytes after its end, and must come back unchanged when written out again
// (by the writer here) and read once more. A template that reads is then created as a
// registered RT_DIALOG resource through CreateDialogParamA and destroyed again: no window,
// timer or GDI object may outlive it.
//
// The created dialog keeps the template's face name; its size is brought to 1..48 points, so
// that a run does not spend its time and memory drawing glyphs hundreds of pixels high (the
// template read is left as it is). Faces no font uses any more leave the text code's cache,
// so ever new names keep the memory bounded.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "LoaderEntries.h"
#include "Testing.h"
#include "Win32.h"
#include "user/dialog/Template.h"

namespace {

constexpr WORD kTypes[1] = {5};  // RT_DIALOG
constexpr WORD kIds[1] = {1};
// Dialogs with more items are only read: creating them would slow the run down.
constexpr size_t kMaxCreatedItems = 24;
constexpr int kMaxPoints = 48;

// Writes a parsed template back in its binary form.
class Writer {
 public:
  void U16(uint32_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void U8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
  void Align4() {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
  }
  // UTF-8 (as the reader makes it: always well formed) to UTF-16 with its terminating zero.
  void String(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      const uint8_t c = static_cast<uint8_t>(text[i]);
      const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
      uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
      FUZZ_CHECK(i + extra < text.size());
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
      i += 1 + extra;
      if (cp >= 0x10000) {
        U16(0xD800 + ((cp - 0x10000) >> 10));
        U16(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        U16(cp);
      }
    }
    U16(0);
  }
  void Name(const dialog::NameOrOrdinal& n) {
    if (!n.present) {
      U16(0);
    } else if (n.isOrdinal) {
      U16(0xFFFF);
      U16(n.ordinal);
    } else {
      String(n.text);
    }
  }
  std::vector<uint8_t>& Bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

std::vector<uint8_t> Write(const dialog::DialogTemplate& t) {
  Writer w;
  if (t.extended) {
    w.U16(1);
    w.U16(0xFFFF);
    w.U32(t.helpId);
    w.U32(t.exStyle);
    w.U32(t.style);
  } else {
    w.U32(t.style);
    w.U32(t.exStyle);
  }
  w.U16(static_cast<uint32_t>(t.items.size()));
  w.U16(static_cast<uint16_t>(t.x));
  w.U16(static_cast<uint16_t>(t.y));
  w.U16(static_cast<uint16_t>(t.cx));
  w.U16(static_cast<uint16_t>(t.cy));
  w.Name(t.menu);
  w.Name(t.windowClass);
  w.String(t.title);
  if (t.hasFont) {
    w.U16(static_cast<uint16_t>(t.pointSize));
    if (t.extended) {
      w.U16(static_cast<uint16_t>(t.weight));
      w.U8(t.italic ? 1 : 0);
      w.U8(static_cast<uint32_t>(t.charset));
    }
    w.String(t.face);
  }
  for (const dialog::DialogItem& item : t.items) {
    w.Align4();
    if (t.extended) {
      w.U32(item.helpId);
      w.U32(item.exStyle);
      w.U32(item.style);
    } else {
      w.U32(item.style);
      w.U32(item.exStyle);
    }
    w.U16(static_cast<uint16_t>(item.x));
    w.U16(static_cast<uint16_t>(item.y));
    w.U16(static_cast<uint16_t>(item.cx));
    w.U16(static_cast<uint16_t>(item.cy));
    if (t.extended) {
      w.U32(item.id);
    } else {
      w.U16(item.id);
    }
    dialog::NameOrOrdinal cls;
    cls.present = true;
    cls.text = item.className;
    w.Name(cls);
    w.Name(item.title);
    if (item.creationData) {
      const uint8_t* p = static_cast<const uint8_t*>(item.creationData);
      const size_t extra = p[0] | (p[1] << 8);
      for (size_t i = 0; i < 2 + extra; ++i) w.U8(p[i]);
    } else {
      w.U16(0);
    }
  }
  return w.Bytes();
}

bool SameName(const dialog::NameOrOrdinal& a, const dialog::NameOrOrdinal& b) {
  return a.present == b.present && a.isOrdinal == b.isOrdinal && a.ordinal == b.ordinal && a.text == b.text;
}

bool SameData(const void* a, const void* b) {
  if (!a || !b) return a == b;
  const uint8_t* p = static_cast<const uint8_t*>(a);
  const uint8_t* q = static_cast<const uint8_t*>(b);
  const size_t n = 2 + (p[0] | (p[1] << 8));
  return std::memcmp(p, q, n) == 0;
}

bool Same(const dialog::DialogTemplate& a, const dialog::DialogTemplate& b) {
  if (a.extended != b.extended || a.helpId != b.helpId || a.exStyle != b.exStyle || a.style != b.style) return false;
  if (a.x != b.x || a.y != b.y || a.cx != b.cx || a.cy != b.cy) return false;
  if (!SameName(a.menu, b.menu) || !SameName(a.windowClass, b.windowClass) || a.title != b.title) return false;
  if (a.hasFont != b.hasFont || a.pointSize != b.pointSize || a.weight != b.weight || a.italic != b.italic ||
      a.charset != b.charset || a.face != b.face)
    return false;
  if (a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    const dialog::DialogItem& p = a.items[i];
    const dialog::DialogItem& q = b.items[i];
    if (p.helpId != q.helpId || p.exStyle != q.exStyle || p.style != q.style || p.x != q.x || p.y != q.y ||
        p.cx != q.cx || p.cy != q.cy || p.id != q.id || p.className != q.className || !SameName(p.title, q.title) ||
        !SameData(p.creationData, q.creationData))
      return false;
  }
  return true;
}

INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::LoaderEntries<1> entries(kTypes, kIds);
  FUZZ_CHECK(entries.Registered());

  dialog::DialogTemplate t;
  const bool parsed = dialog::ParseTemplate(data, size, t);
  if (!data) FUZZ_CHECK(!parsed);

  if (parsed) {
    // The same bytes with more after them read the same.
    std::vector<uint8_t> longer(data, data + size);
    longer.resize(size + 64, 0xA5);
    dialog::DialogTemplate again;
    FUZZ_CHECK(dialog::ParseTemplate(longer.data(), longer.size(), again) && Same(t, again));
    // Written out and read back: the same template.
    const std::vector<uint8_t> written = Write(t);
    dialog::DialogTemplate back;
    FUZZ_CHECK(dialog::ParseTemplate(written.data(), written.size(), back) && Same(t, back));
    for (const dialog::DialogItem& item : t.items) {
      if (!item.creationData) continue;
      const uint8_t* p = static_cast<const uint8_t*>(item.creationData);
      FUZZ_CHECK(p >= data && p + 2 + (p[0] | (p[1] << 8)) <= data + size);
    }
  }

  if (parsed && t.items.size() <= kMaxCreatedItems) {
    dialog::DialogTemplate bounded = t;
    bounded.pointSize = 1 + bounded.pointSize % kMaxPoints;
    const std::vector<uint8_t> created = t.hasFont ? Write(bounded) : std::vector<uint8_t>(data, data + size);
    entries.Set(0, created.data(), created.size());
    const int windowsBefore = platform_test::LiveWindows();
    const int objectsBefore = platform_test::LiveGdiObjects();
    const int timersBefore = platform_test::LiveTimers();
    HWND dlg = CreateDialogParamA(fuzz::Module(), MAKEINTRESOURCEA(1), nullptr, Proc, 0);
    if (dlg) {
      FUZZ_CHECK(IsWindow(dlg));
      FUZZ_CHECK(DestroyWindow(dlg));
      FUZZ_CHECK(!IsWindow(dlg));
    }
    entries.ClearAll();
    FUZZ_CHECK(platform_test::LiveWindows() == windowsBefore);
    FUZZ_CHECK(platform_test::LiveTimers() == timersBefore);
    FUZZ_CHECK(platform_test::LiveGdiObjects() == objectsBefore);
  }
  return 0;
}
