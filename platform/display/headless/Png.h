// PNG output of 0x00RRGGBB pixels (libpng), for the headless display and the snapshot tool.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// Writes an opaque RGB PNG of w x h pixels, rows top-down with the given stride in pixels.
// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int w, int h, int stride);

}  // namespace headless
