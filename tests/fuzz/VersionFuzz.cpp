// Fuzz target: version records. The bytes are an RT_VERSION resource, found through
// FindResourceA, LoadResource, LockResource and SizeofResource, and read with VerQueryValueA
// at the root ("\"), at the usual paths, and at every path of keys that the reader here finds
// in the record (three levels deep). The reader here is a plain walk of the node tree; each
// query must give what it says: the node's value in place, or for a text value under
// "\StringFileInfo" the text in UTF-8. Nothing may be read outside the record, and a copy of
// the record outside the loader (bounded by its own length) must answer the same.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "LoaderEntries.h"
#include "Win32.h"

namespace {

constexpr WORD kTypes[1] = {16};  // RT_VERSION
constexpr WORD kIds[1] = {1};
constexpr int kMaxDepth = 3;
constexpr size_t kMaxQueries = 64;

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

void PutUtf8(std::string* out, uint32_t cp) {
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

// UTF-16LE units up to the first zero, as UTF-8 (unpaired surrogates as U+FFFD).
std::string Text(const uint8_t* p, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = U16At(p + 2 * i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const uint32_t v = U16At(p + 2 * (i + 1));
      if (v >= 0xDC00 && v < 0xE000) {
        PutUtf8(&out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    PutUtf8(&out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return out;
}

// One node: wLength, wValueLength, wType, the key, the value, the children.
struct Node {
  size_t at = 0;  // offset in the record
  size_t length = 0;
  uint16_t type = 0;
  std::string key;
  size_t valueAt = 0, valueBytes = 0;
  size_t childrenAt = 0;
  bool ok = false;
};

Node Read(const uint8_t* base, size_t at, size_t avail) {
  Node n;
  n.at = at;
  if (avail < 6) return n;
  const uint8_t* p = base + at;
  n.length = U16At(p);
  const uint16_t valueLength = U16At(p + 2);
  n.type = U16At(p + 4);
  if (n.length < 6 || n.length > avail) return n;
  size_t i = 6;
  while (i + 2 <= n.length && U16At(p + i) != 0) i += 2;
  if (i + 2 > n.length) return n;
  n.key = Text(p + 6, (i - 6) / 2);
  i = Align4(i + 2);
  n.valueBytes = n.type == 1 ? size_t{valueLength} * 2 : valueLength;
  if (n.valueBytes > 0 && (i > n.length || n.valueBytes > n.length - i)) return n;
  n.valueAt = at + i;
  n.childrenAt = at + std::min(Align4(i + n.valueBytes), n.length);
  n.ok = true;
  return n;
}

std::string Lower(const std::string& s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The children of a node in order, up to the first that does not read.
std::vector<Node> Children(const uint8_t* base, const Node& parent) {
  std::vector<Node> out;
  size_t off = parent.childrenAt;
  const size_t end = parent.at + parent.length;
  while (off + 6 <= end) {
    Node child = Read(base, off, end - off);
    out.push_back(child);
    if (!child.ok) break;
    off = Align4(off + child.length);
  }
  return out;
}

struct Query {
  std::string path;
  bool found = false;
  const uint8_t* value = nullptr;  // where the answer must point, or null for a text value
  std::string text;                // a text value's UTF-8
  UINT length = 0;
};

// What a path of keys must give: the first child of each level whose key matches without
// regard to case; a node that does not read ends the search.
Query Expect(const uint8_t* base, const Node& root, const std::vector<std::string>& keys, const std::string& path) {
  Query q;
  q.path = path;
  Node node = root;
  for (const std::string& key : keys) {
    bool found = false;
    for (const Node& child : Children(base, node)) {
      if (!child.ok) break;
      if (Lower(child.key) == Lower(key)) {
        node = child;
        found = true;
        break;
      }
    }
    if (!found) return q;
  }
  if (node.valueBytes == 0) return q;
  q.found = true;
  const bool textPath = !keys.empty() && Lower(keys[0]) == "stringfileinfo";
  if (keys.empty() || !(textPath && node.type == 1)) {
    q.value = base + node.valueAt;
    q.length = static_cast<UINT>(node.valueBytes);
  } else {
    q.text = Text(base + node.valueAt, node.valueBytes / 2);
    q.length = static_cast<UINT>(q.text.size() + 1);
  }
  return q;
}

// The paths of keys in the record that a query can name (no separators in the keys).
void CollectPaths(const uint8_t* base, const Node& node, std::vector<std::string>* keys,
                  std::vector<std::vector<std::string>>* out) {
  if (out->size() >= kMaxQueries || static_cast<int>(keys->size()) >= kMaxDepth) return;
  for (const Node& child : Children(base, node)) {
    if (!child.ok || out->size() >= kMaxQueries) break;
    if (child.key.empty() || child.key.find_first_of("\\/") != std::string::npos) continue;
    keys->push_back(child.key);
    out->push_back(*keys);
    CollectPaths(base, child, keys, out);
    keys->pop_back();
  }
}

void Check(const void* block, const uint8_t* base, const Query& q) {
  void* buffer = nullptr;
  UINT length = 0;
  const BOOL got = VerQueryValueA(block, q.path.c_str(), &buffer, &length);
  FUZZ_CHECK((got != FALSE) == q.found);
  if (!got) return;
  FUZZ_CHECK(length == q.length);
  if (q.value) {
    FUZZ_CHECK(static_cast<const uint8_t*>(buffer) == static_cast<const uint8_t*>(block) + (q.value - base));
  } else {
    FUZZ_CHECK(std::memcmp(buffer, q.text.c_str(), q.text.size() + 1) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::LoaderEntries<1> entries(kTypes, kIds);
  FUZZ_CHECK(entries.Registered());
  entries.Set(0, data, size);

  HRSRC res = FindResourceA(fuzz::Module(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
  FUZZ_CHECK(res != nullptr);
  FUZZ_CHECK(SizeofResource(fuzz::Module(), res) == size);
  HGLOBAL handle = LoadResource(fuzz::Module(), res);
  const uint8_t* record = static_cast<const uint8_t*>(LockResource(handle));
  FUZZ_CHECK(size == 0 || record == data);

  void* buffer = nullptr;
  UINT length = 0;
  FUZZ_CHECK(!VerQueryValueA(nullptr, "\\", &buffer, &length));
  if (size > 0) {
    FUZZ_CHECK(!VerQueryValueA(data, nullptr, &buffer, &length));
    FUZZ_CHECK(!VerQueryValueA(data, "\\", nullptr, &length));
    FUZZ_CHECK(!VerQueryValueA(data, "\\", &buffer, nullptr));

    const Node root = Read(data, 0, size);
    std::vector<Query> queries;
    for (const char* path : {"\\", "", "\\VarFileInfo\\Translation", "\\StringFileInfo", "/stringfileinfo/"}) {
      std::vector<std::string> keys;
      std::string p = path;
      for (size_t i = 0; i < p.size();) {
        while (i < p.size() && (p[i] == '\\' || p[i] == '/')) ++i;
        size_t j = i;
        while (j < p.size() && p[j] != '\\' && p[j] != '/') ++j;
        if (j > i) keys.push_back(p.substr(i, j - i));
        i = j;
      }
      Query none;
      none.path = path;
      queries.push_back(root.ok ? Expect(data, root, keys, path) : none);
    }
    if (root.ok) {
      std::vector<std::string> keys;
      std::vector<std::vector<std::string>> paths;
      CollectPaths(data, root, &keys, &paths);
      for (const std::vector<std::string>& path : paths) {
        std::string text;
        for (const std::string& key : path) text += "\\" + key;
        queries.push_back(Expect(data, root, path, text));
      }
    }
    for (const Query& q : queries) Check(data, data, q);

    // A record that the loader does not hold is bounded by its own length.
    if (size >= 2 && U16At(data) <= size) {
      std::vector<uint8_t> copy(data, data + U16At(data));
      if (!copy.empty() && root.ok) {
        for (const Query& q : queries) Check(copy.data(), data, q);
      }
    }
  }
  entries.ClearAll();
  return 0;
}
