// welcome-load-config: a program of the host's build that the Windows build runs on welcome.exe
// after the link. GNU ld 2.40 links the program's load configuration (the symbol
// __load_config_used that WinMain.cpp defines) but leaves the image's Load Configuration data
// directory (entry 10 of the optional header) empty, so the loader would never read it. This
// points the entry at the symbol, with the structure's own Size as the entry's size, and
// writes the optional header's checksum again over the changed file.
//
//   welcome-load-config <image.exe>      sets the entry (again: nothing changes)
//   welcome-load-config --print <image>  prints the entry and the DependentLoadFlags read
//                                        through it; fails when the entry is empty
//
// It refuses (exit status 1, the file untouched) an image that is not a 32-bit PE, that has
// no symbol table or no __load_config_used, whose structure lies outside the file's sections
// or is not 64 bytes (the size the 32-bit loader of older systems requires), and an entry
// that already points elsewhere.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLoadConfigEntry = 10;
constexpr uint32_t kLoadConfigSize = 0x40;  // the 32-bit structure up to the security cookie
constexpr uint32_t kDependentLoadFlagsOffset = 0x36;
// The symbol's name in the image's COFF symbol table: i386 symbols carry a leading underscore.
constexpr const char* kSymbol = "__load_config_used";

struct Image {
  std::vector<uint8_t> bytes;
  uint32_t peOffset = 0;
  uint32_t optionalOffset = 0;
  uint16_t sectionCount = 0;
  uint32_t sectionsOffset = 0;
  uint32_t symbolTable = 0;
  uint32_t symbolCount = 0;
};

struct Failure {
  std::string what;
};

uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) throw Failure{"the file ends inside its headers"};
  return (uint16_t)(b[at] | b[at + 1] << 8);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) throw Failure{"the file ends inside its headers"};
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

Image Parse(std::vector<uint8_t> bytes) {
  Image im;
  im.bytes = std::move(bytes);
  const auto& b = im.bytes;
  if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') throw Failure{"not an MZ image"};
  im.peOffset = Get32(b, 0x3c);
  if (Get32(b, im.peOffset) != 0x00004550) throw Failure{"no PE signature"};
  const uint32_t file = im.peOffset + 4;
  if (Get16(b, file) != 0x014c) throw Failure{"not an i386 image"};
  im.sectionCount = Get16(b, file + 2);
  im.symbolTable = Get32(b, file + 8);
  im.symbolCount = Get32(b, file + 12);
  const uint16_t optionalSize = Get16(b, file + 16);
  im.optionalOffset = file + 20;
  if (Get16(b, im.optionalOffset) != 0x010b) throw Failure{"not a PE32 optional header"};
  if (Get32(b, im.optionalOffset + 92) <= kLoadConfigEntry) throw Failure{"the optional header has no entry 10"};
  if (96u + 8u * (kLoadConfigEntry + 1) > optionalSize) throw Failure{"the optional header is too short"};
  im.sectionsOffset = im.optionalOffset + optionalSize;
  Get32(b, im.sectionsOffset + 40u * im.sectionCount - 4);  // the section table is inside the file
  return im;
}

uint32_t EntryOffset(const Image& im) { return im.optionalOffset + 96 + 8 * kLoadConfigEntry; }

// The file offset of `size` bytes at the relative virtual address, inside one section's data.
uint32_t FileOffset(const Image& im, uint32_t rva, uint32_t size) {
  for (uint16_t i = 0; i < im.sectionCount; ++i) {
    const uint32_t s = im.sectionsOffset + 40u * i;
    const uint32_t va = Get32(im.bytes, s + 12), raw = Get32(im.bytes, s + 16), at = Get32(im.bytes, s + 20);
    if (rva >= va && rva - va + (uint64_t)size <= raw) {
      if ((uint64_t)at + (rva - va) + size > im.bytes.size()) break;
      return at + (rva - va);
    }
  }
  throw Failure{"the load configuration lies outside the file's sections"};
}

// The RVA of __load_config_used from the COFF symbol table that GNU ld leaves in the image:
// a symbol's value is its offset in its section.
uint32_t SymbolRva(const Image& im) {
  const auto& b = im.bytes;
  if (im.symbolTable == 0 || im.symbolCount == 0) throw Failure{"the image has no symbol table (stripped?)"};
  const uint64_t strings = im.symbolTable + 18ull * im.symbolCount;
  if (strings + 4 > b.size()) throw Failure{"the symbol table runs past the end of the file"};
  const uint32_t stringsSize = Get32(b, (size_t)strings);
  for (uint32_t i = 0; i < im.symbolCount; ++i) {
    const size_t sym = im.symbolTable + 18u * i;
    std::string name;
    if (Get32(b, sym) == 0) {
      const uint32_t off = Get32(b, sym + 4);
      if (off < 4 || off >= stringsSize || strings + off >= b.size()) continue;
      const char* p = reinterpret_cast<const char*>(&b[(size_t)strings + off]);
      name.assign(p, strnlen(p, b.size() - (size_t)(strings + off)));
    } else {
      const char* p = reinterpret_cast<const char*>(&b[sym]);
      name.assign(p, strnlen(p, 8));
    }
    const int16_t section = (int16_t)Get16(b, sym + 12);
    if (name == kSymbol && section > 0 && section <= im.sectionCount)
      return Get32(b, im.sectionsOffset + 40u * (section - 1) + 12) + Get32(b, sym + 8);
    i += b[sym + 17];  // auxiliary records
  }
  throw Failure{std::string("no symbol ") + kSymbol + " in the image"};
}

// The optional header's checksum: the file's 16-bit words summed with the carries folded in,
// the checksum field itself counted as zero, plus the file's length.
uint32_t Checksum(const Image& im) {
  const auto& b = im.bytes;
  const size_t field = im.optionalOffset + 64;
  uint64_t sum = 0;
  for (size_t i = 0; i < b.size(); i += 2) {
    if (i == field || i == field + 2) continue;
    uint32_t word = b[i];
    if (i + 1 < b.size()) word |= (uint32_t)b[i + 1] << 8;
    sum += word;
    sum = (sum & 0xffff) + (sum >> 16);
  }
  sum = (sum & 0xffff) + (sum >> 16);
  return (uint32_t)sum + (uint32_t)b.size();
}

std::vector<uint8_t> Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read the file"};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Print(const char* path) {
  Image im = Parse(Read(path));
  const uint32_t rva = Get32(im.bytes, EntryOffset(im)), size = Get32(im.bytes, EntryOffset(im) + 4);
  if (rva == 0 || size == 0) throw Failure{"the Load Configuration entry is empty"};
  const uint32_t at = FileOffset(im, rva, size);
  const uint32_t stored = Get32(im.bytes, im.optionalOffset + 64);
  std::printf("entry %08x %08x size-field %08x dependent-load-flags %04x checksum %08x computed %08x\n", rva, size,
              Get32(im.bytes, at), Get16(im.bytes, at + kDependentLoadFlagsOffset), stored, Checksum(im));
  return 0;
}

int Point(const char* path) {
  Image im = Parse(Read(path));
  const uint32_t rva = SymbolRva(im);
  const uint32_t at = FileOffset(im, rva, kLoadConfigSize);
  const uint32_t size = Get32(im.bytes, at);
  if (size != kLoadConfigSize) throw Failure{"the structure's Size is not 0x40"};
  const uint32_t entry = EntryOffset(im);
  const uint32_t oldRva = Get32(im.bytes, entry), oldSize = Get32(im.bytes, entry + 4);
  if (oldRva == rva && oldSize == size) return 0;
  if (oldRva != 0 || oldSize != 0) throw Failure{"the Load Configuration entry already points elsewhere"};
  // The old checksum must be the file's own (or 0, none): a file changed since its link is
  // left alone.
  const uint32_t oldSum = Get32(im.bytes, im.optionalOffset + 64);
  if (oldSum != 0 && oldSum != Checksum(im)) throw Failure{"the image's checksum does not match its contents"};
  Put32(im.bytes, entry, rva);
  Put32(im.bytes, entry + 4, size);
  if (oldSum != 0) Put32(im.bytes, im.optionalOffset + 64, Checksum(im));
  // Only the twelve changed bytes of the header are written, in place (the file keeps its
  // size, mode and everything else).
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(entry);
  out.write(reinterpret_cast<const char*>(&im.bytes[entry]), 8);
  out.seekp(im.optionalOffset + 64);
  out.write(reinterpret_cast<const char*>(&im.bytes[im.optionalOffset + 64]), 4);
  out.flush();
  if (!out) throw Failure{"cannot write the header"};
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool print = argc == 3 && std::strcmp(argv[1], "--print") == 0;
  if (argc != 2 && !print) {
    std::fprintf(stderr, "usage: %s [--print] <image.exe>\n", argv[0]);
    return 2;
  }
  const char* path = argv[argc - 1];
  try {
    return print ? Print(path) : Point(path);
  } catch (const Failure& f) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], path, f.what.c_str());
    return 1;
  }
}
