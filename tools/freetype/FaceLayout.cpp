// face-layout IN OUT: the same TrueType face with its tables laid out in the order FreeType
// reads them, so that what opening the face touches lies together at the file's start: first
// the tables read when the face is opened and sized (head, hhea, maxp, OS/2, hmtx, cmap,
// fpgm, prep, cvt, loca, kern, name, gasp, post, whose header has the underline's place,
// hdmx, VDMX, LTSH, vhea, vmtx), then the outlines (glyf), whose first glyphs are those of
// the ASCII letters, then everything else (GDEF, GSUB, GPOS, ...), in their own order. Every table
// keeps its bytes and its checksum; only the directory's offsets change, and the head table's
// whole-file checksum adjustment, computed again for the new file. The glyphs, their metrics
// and their hinting are those of the input: the program draws the same pixels with it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
uint16_t U16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

struct Table {
  std::string tag;
  uint32_t checksum, offset, length;
};

int Fail(const char* what) {
  std::fprintf(stderr, "face-layout: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: face-layout IN OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || U32(d, 0) != 0x00010000u) return Fail("not a TrueType face");
  const uint16_t count = U16(d, 4);
  const size_t dirEnd = 12 + 16 * static_cast<size_t>(count);
  if (count == 0 || d.size() < dirEnd) return Fail("the table directory is cut short");
  std::vector<Table> tables;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t e = 12 + 16 * static_cast<size_t>(i);
    Table t{std::string(reinterpret_cast<const char*>(&d[e]), 4), U32(d, e + 4), U32(d, e + 8), U32(d, e + 12)};
    if (t.offset > d.size() || t.length > d.size() - t.offset) return Fail("a table lies outside the file");
    tables.push_back(t);
  }
  static const char* const kOpening[] = {"head", "hhea", "maxp", "OS/2", "hmtx", "cmap", "fpgm", "prep", "cvt ",
                                         "loca", "kern", "name", "gasp", "post", "hdmx", "VDMX", "LTSH", "vhea", "vmtx",
                                         "glyf"};
  auto rank = [&](const Table& t) {
    for (size_t r = 0; r < std::size(kOpening); ++r)
      if (t.tag == kOpening[r]) return r;
    return std::size(kOpening);
  };
  std::vector<Table> order = tables;
  std::stable_sort(order.begin(), order.end(),
                   [&](const Table& a, const Table& b) { return std::make_pair(rank(a), a.offset) < std::make_pair(rank(b), b.offset); });
  std::vector<uint8_t> out(d.begin(), d.begin() + static_cast<long>(dirEnd));
  size_t headAt = 0;
  bool head = false;
  for (const Table& t : order) {
    while (out.size() % 4) out.push_back(0);
    const size_t at = out.size();
    out.insert(out.end(), d.begin() + t.offset, d.begin() + t.offset + t.length);
    for (uint16_t i = 0; i < count; ++i) {  // the directory keeps its order (sorted by tag)
      const size_t e = 12 + 16 * static_cast<size_t>(i);
      if (std::memcmp(&d[e], t.tag.data(), 4) == 0 && U32(d, e + 8) == t.offset) Put32(out, e + 8, static_cast<uint32_t>(at));
    }
    if (t.tag == "head") {
      if (t.length < 12) return Fail("the head table is cut short");
      headAt = at;
      head = true;
    }
  }
  while (out.size() % 4) out.push_back(0);
  if (head) {
    Put32(out, headAt + 8, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < out.size(); i += 4) sum += U32(out, i);
    Put32(out, headAt + 8, 0xB1B0AFBAu - sum);
  }
  std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return o ? 0 : Fail("cannot write the output");
}
