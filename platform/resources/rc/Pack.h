// The packing of large resources for the Linux program (resources/Unpack.h has the format
// and its decoder): at build time, with the LZ4 library's high-compression coder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rc {

// Entries from this size on are packed when that saves at least a quarter of them.
constexpr size_t kPackFrom = 16 * 1024;

// The block that welcome_unpack decodes back into `data` (checked here); empty when `data` is
// empty or larger than the coder takes.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& data);

// Whether the entry is worth carrying packed: large enough, and the block a quarter smaller.
bool WorthPacking(size_t size, size_t packedSize);

}  // namespace rc
