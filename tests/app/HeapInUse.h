// The heap the program holds, for the tests that require it to come back: the sanitizer's
// count of the bytes asked for in its builds (WELCOME_HEAP_ASAN is then defined), glibc's
// figure otherwise.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WELCOME_HEAP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(WELCOME_HEAP_ASAN)
#define WELCOME_HEAP_ASAN 1
#endif
#ifdef WELCOME_HEAP_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

// Bytes the program holds on the heap: the arena's blocks in use plus the mapped ones (a
// large block can move between the two when the mapping threshold adapts).
inline size_t HeapInUse() {
#ifdef WELCOME_HEAP_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}
