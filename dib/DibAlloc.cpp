#include "DibAlloc.h"

#include <new>

#include "DibTesting.h"

namespace {

int g_failCountdown = 0;  // > 0: allocations left until the one that fails
int g_liveBlocks = 0;
long g_allocations = 0;
std::size_t g_lastBytes = 0;

}  // namespace

namespace dib_internal {

void* AllocBlock(std::size_t bytes) {
  ++g_allocations;
  g_lastBytes = bytes;
  if (g_failCountdown > 0 && --g_failCountdown == 0) return nullptr;
  void* block = ::operator new(bytes, std::nothrow);
  if (block) ++g_liveBlocks;
  return block;
}

void FreeBlock(void* block) {
  if (!block) return;
  --g_liveBlocks;
  ::operator delete(block);
}

}  // namespace dib_internal

namespace dib_test {

void FailAllocation(int n) { g_failCountdown = n > 0 ? n : 0; }
int LiveBlocks() { return g_liveBlocks; }
long AllocationCount() { return g_allocations; }
unsigned long LastAllocationBytes() { return g_lastBytes; }

}  // namespace dib_test
