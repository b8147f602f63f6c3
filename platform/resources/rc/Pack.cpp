// The packing of large resources (rc/Pack.h).
#include "rc/Pack.h"

#include <lz4hc.h>

#include "rc/Rc.h"
#include "resources/Unpack.h"

namespace rc {

std::vector<uint8_t> Pack(const std::vector<uint8_t>& data) {
  if (data.empty() || data.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) return {};
  const int size = static_cast<int>(data.size());
  std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(size)));
  const int n = LZ4_compress_HC(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(block.data()),
                                size, static_cast<int>(block.size()), LZ4HC_CLEVEL_MAX);
  if (n <= 0) return {};
  block.resize(static_cast<size_t>(n));
  // What the program will decode is checked against the original here, once.
  std::vector<uint8_t> back(data.size());
  if (!welcome_unpack(block.data(), block.size(), back.data(), back.size()) || back != data)
    throw Error("the packed form of a resource does not decode back to it");
  return block;
}

bool WorthPacking(size_t size, size_t packedSize) {
  return size >= kPackFrom && packedSize > 0 && packedSize <= size - size / 4;
}

}  // namespace rc
