// The guard of the platform's documented functions, which never throw: memory running out
// inside gives the function's failure result, with ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include <new>

#include "Win32.h"

namespace platform {

template <class R, class F>
R NoThrow(R failure, F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return failure;
  }
}

}  // namespace platform
