// Test seam of the image library: makes an allocation fail on purpose and counts the blocks
// the library holds, so tests can prove that a failure leaves images unchanged and leaks
// nothing. Nothing of the system calls these.
#pragma once

namespace dib_test {

// The n-th allocation of the library from now on fails (1: the next one); 0 or less switches
// the failing off. The setting is used up by the failure it causes.
void FailAllocation(int n);
// Blocks the library holds right now (image blocks and temporary memory).
int LiveBlocks();
// Allocations asked for since the start of the program, refused ones included.
long AllocationCount();
// Bytes asked for by the latest allocation.
unsigned long LastAllocationBytes();

}  // namespace dib_test
