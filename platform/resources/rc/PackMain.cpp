// welcome-pack IN OUT: writes the packed block of a file (rc/Pack.h), for data that the
// Linux program carries packed outside its resources (the faces, platform/gdi/CarriedFaces.c).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "rc/Pack.h"
#include "rc/Rc.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: welcome-pack IN OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "welcome-pack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> block;
  try {
    block = rc::Pack(data);
  } catch (const rc::Error& e) {
    std::fprintf(stderr, "welcome-pack: %s: %s\n", argv[1], e.what());
    return 1;
  }
  if (block.empty()) {
    std::fprintf(stderr, "welcome-pack: %s cannot be packed\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  if (!out) {
    std::fprintf(stderr, "welcome-pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
