// Memory of the image library: every block (image blocks, row buffers, tables, accumulators,
// the temporary image of the averaging copy) comes from the global allocation operators in
// their non-throwing form and goes back through FreeBlock. Internal to dib/.
#pragma once

#include <cstddef>

namespace dib_internal {

// A block of `bytes` bytes, or null when the allocator (or the test seam) refuses.
void* AllocBlock(std::size_t bytes);
// Releases a block of AllocBlock; null is ignored.
void FreeBlock(void* block);

// An array of `count` elements of a trivial type, or null (also when the size overflows).
template <class T>
T* AllocArray(std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
  return static_cast<T*>(AllocBlock(count * sizeof(T)));
}

}  // namespace dib_internal
