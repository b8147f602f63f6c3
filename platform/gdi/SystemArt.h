// The platform's own cursors and icons, drawn procedurally.
#pragma once

#include <memory>

#include "gdi/Internal.h"

namespace gdi {
namespace detail {

// A monochrome 32x32 cursor (AND over XOR in `mask`) with its hot spot.
std::unique_ptr<Icon> MakeSystemCursor(display::SystemCursor kind);
// An icon of side x side pixels (1 to 256) with an alpha channel for an IDI_* id; null for an
// unknown id.
std::unique_ptr<Icon> MakeSystemIcon(uintptr_t id, int side);

}  // namespace detail
}  // namespace gdi
