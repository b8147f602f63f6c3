// VerQueryValueA over a version record (VS_VERSIONINFO): "\" gives the fixed record,
// "\StringFileInfo\<table>\<name>" a text value (handed out in UTF-8), and
// "\VarFileInfo\Translation" the language and code page pairs.
#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "resources/DibFormat.h"
#include "resources/Internal.h"

namespace {

using dibformat::ReadU16;

struct Node {
  const BYTE* start = nullptr;
  size_t length = 0;  // wLength, checked to lie inside the parent
  WORD valueLength = 0;
  WORD type = 0;
  std::string key;  // UTF-8
  const BYTE* value = nullptr;
  size_t valueBytes = 0;
  size_t childrenOffset = 0;
};

size_t Align4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

void AppendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE text of `units` code units (stopping at a zero) as UTF-8.
std::string Utf8Of(const BYTE* p, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    uint32_t u = ReadU16(p + 2 * i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      uint32_t v = ReadU16(p + 2 * (i + 1));
      if (v >= 0xDC00 && v < 0xE000) {
        AppendUtf8(&out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(&out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
  }
  return out;
}

// Reads the node at p within `avail` bytes; false when anything lies outside.
bool ReadNode(const BYTE* p, size_t avail, Node* n) {
  if (avail < 6) return false;
  n->start = p;
  n->length = ReadU16(p);
  n->valueLength = ReadU16(p + 2);
  n->type = ReadU16(p + 4);
  if (n->length < 6 || n->length > avail) return false;
  size_t i = 6;
  size_t keyStart = i;
  for (;;) {
    if (i + 2 > n->length) return false;  // the key has no terminator inside the node
    if (ReadU16(p + i) == 0) break;
    i += 2;
  }
  n->key = Utf8Of(p + keyStart, (i - keyStart) / 2);
  i = Align4(i + 2);
  n->valueBytes = n->type == 1 ? static_cast<size_t>(n->valueLength) * 2 : n->valueLength;
  if (n->valueBytes > 0 && (i > n->length || n->valueBytes > n->length - i)) return false;
  n->value = n->valueBytes ? p + i : nullptr;
  n->childrenOffset = std::min(Align4(i + n->valueBytes), n->length);
  return true;
}

bool FindChild(const Node& parent, const std::string& key, Node* out) {
  size_t off = parent.childrenOffset;
  while (off + 6 <= parent.length) {
    Node child;
    if (!ReadNode(parent.start + off, parent.length - off, &child)) return false;
    bool same = child.key.size() == key.size();
    for (size_t i = 0; same && i < key.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(child.key[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    if (same) {
      *out = child;
      return true;
    }
    off = Align4(off + child.length);
  }
  return false;
}

}  // namespace

BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len) {
  if (block == nullptr || subBlock == nullptr || buffer == nullptr || len == nullptr) return FALSE;
  const BYTE* base = static_cast<const BYTE*>(block);
  size_t avail = resources::BoundOf(base);
  if (avail == 0) avail = ReadU16(base);  // a record from elsewhere: trust its own length
  Node node;
  if (!ReadNode(base, avail, &node)) return FALSE;
  std::string path = subBlock;
  bool textPath = false;
  size_t i = 0;
  int depth = 0;
  while (i < path.size()) {
    while (i < path.size() && (path[i] == '\\' || path[i] == '/')) ++i;
    size_t j = i;
    while (j < path.size() && path[j] != '\\' && path[j] != '/') ++j;
    if (j == i) break;
    std::string part = path.substr(i, j - i);
    if (depth == 0) {
      std::string lower;
      for (char c : part) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      textPath = lower == "stringfileinfo";
    }
    Node child;
    if (!FindChild(node, part, &child)) return FALSE;
    node = child;
    ++depth;
    i = j;
  }
  if (node.value == nullptr) return FALSE;
  if (depth == 0 || !(textPath && node.type == 1)) {
    *buffer = const_cast<BYTE*>(node.value);
    *len = static_cast<UINT>(node.valueBytes);
    return TRUE;
  }
  // Text values go out in UTF-8, kept for the life of the program like the record itself,
  // one per place and path. The memory of a record from elsewhere may hold another record
  // later (the first freed): the text kept for that place then follows what it holds now.
  static std::map<std::pair<const void*, std::string>, std::string> texts;
  std::string now = Utf8Of(node.value, node.valueLength);
  std::string& text = texts[{node.value, std::string(subBlock)}];
  if (text != now) text = std::move(now);
  *buffer = &text[0];
  *len = static_cast<UINT>(text.size() + 1);
  return TRUE;
}
