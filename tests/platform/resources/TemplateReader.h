// Reads an extended dialog template back into fields, checking every read against the size,
// so the tests can compare what the compiler wrote with what the script says.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rctest {

struct NameOrOrdinal {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::string text;  // UTF-8
};

struct Item {
  uint32_t helpId = 0, exStyle = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass, title;
  uint16_t extra = 0;
  size_t offset = 0;  // from the start of the template
};

struct Template {
  uint16_t version = 0, signature = 0;
  uint32_t helpId = 0, exStyle = 0, style = 0;
  uint16_t count = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu, windowClass;
  std::string caption;
  uint16_t pointSize = 0, weight = 0;
  uint8_t italic = 0, charset = 0;
  std::string face;
  std::vector<Item> items;
};

class TemplateReader {
 public:
  TemplateReader(const uint8_t* data, size_t size) : m_d(data), m_n(size) {}

  // False when the template is short or inconsistent.
  bool Read(Template* t) {
    if (!U16(&t->version) || !U16(&t->signature) || !U32(&t->helpId) || !U32(&t->exStyle) || !U32(&t->style) ||
        !U16(&t->count) || !I16(&t->x) || !I16(&t->y) || !I16(&t->cx) || !I16(&t->cy))
      return false;
    if (!Name(&t->menu) || !Name(&t->windowClass) || !String(&t->caption)) return false;
    if (t->style & 0x40) {
      if (!U16(&t->pointSize) || !U16(&t->weight) || !U8(&t->italic) || !U8(&t->charset) || !String(&t->face))
        return false;
    }
    for (uint16_t i = 0; i < t->count; ++i) {
      m_i = (m_i + 3) & ~static_cast<size_t>(3);
      Item item;
      item.offset = m_i;
      if (!U32(&item.helpId) || !U32(&item.exStyle) || !U32(&item.style) || !I16(&item.x) || !I16(&item.y) ||
          !I16(&item.cx) || !I16(&item.cy) || !U32(&item.id) || !Name(&item.windowClass) || !Name(&item.title) ||
          !U16(&item.extra))
        return false;
      if (item.extra > m_n - m_i) return false;
      m_i += item.extra;
      t->items.push_back(item);
    }
    return m_i <= m_n;
  }

 private:
  bool U8(uint8_t* v) {
    if (m_i + 1 > m_n) return false;
    *v = m_d[m_i++];
    return true;
  }
  bool U16(uint16_t* v) {
    if (m_i + 2 > m_n) return false;
    *v = static_cast<uint16_t>(m_d[m_i] | (m_d[m_i + 1] << 8));
    m_i += 2;
    return true;
  }
  bool I16(int16_t* v) {
    uint16_t u;
    if (!U16(&u)) return false;
    *v = static_cast<int16_t>(u);
    return true;
  }
  bool U32(uint32_t* v) {
    uint16_t lo, hi;
    if (!U16(&lo) || !U16(&hi)) return false;
    *v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool String(std::string* s) {
    s->clear();
    for (;;) {
      uint16_t u;
      if (!U16(&u)) return false;
      if (u == 0) return true;
      if (u < 0x80) {
        *s += static_cast<char>(u);
      } else if (u < 0x800) {
        *s += static_cast<char>(0xC0 | (u >> 6));
        *s += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        *s += static_cast<char>(0xE0 | (u >> 12));
        *s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *s += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
  }
  bool Name(NameOrOrdinal* n) {
    uint16_t first;
    if (m_i + 2 > m_n) return false;
    first = static_cast<uint16_t>(m_d[m_i] | (m_d[m_i + 1] << 8));
    if (first == 0xFFFF) {
      m_i += 2;
      n->isOrdinal = true;
      return U16(&n->ordinal);
    }
    if (first == 0) {
      m_i += 2;
      n->isOrdinal = true;
      n->ordinal = 0;
      return true;
    }
    n->isOrdinal = false;
    return String(&n->text);
  }

  const uint8_t* m_d;
  size_t m_n;
  size_t m_i = 0;
};

}  // namespace rctest
