// Inside the display room: the constructors of the two backends, for Display.cpp.
#pragma once

#include <memory>
#include <string>

#include "display/Display.h"

namespace display {

// The headless display with a screen of the given size.
std::unique_ptr<Display> CreateHeadless(int screenWidth, int screenHeight);
// The SDL display, or null when SDL's video cannot reach a display (no X server, ...).
std::unique_ptr<Display> CreateSdl();
// SDL's message of the last failure of CreateSdl, empty when it succeeded.
std::string LastSdlError();

}  // namespace display
