// The desktop's scale factor and what the display does with it. The program draws at 96 dpi;
// on a denser desktop the display shows each of its pixels as a factor x factor block and
// divides the pointer's positions by the factor. Plain functions, shared by both backends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/Display.h"

namespace display {
namespace scale {

constexpr int kMaxFactor = 8;

// The whole factor for a setting such as 1.5 or 2: the nearest whole number, halves up (1.25
// gives 1, 1.5 and 1.75 give 2), at most kMaxFactor. 0 for no usable setting (not a number,
// not above 0).
int FactorOf(double setting);
// FactorOf a number written as text ("2", "1.5"); 0 when the text is not one number.
int FactorOfText(const char* text);
// Xft.dpi from the text of an X resource database ("Xft.dpi:\t192\n..."); 0 when absent.
double XftDpi(const char* resources);
// The factor the desktop asks for: WELCOME_SCALE's value when it is a usable number, else
// GDK_SCALE's, else Xft.dpi / 96; 1 when none says anything. Arguments may be null.
int DesktopFactor(const char* welcomeScale, const char* gdkScale, const char* resources);
// The factor of the process's environment (WELCOME_SCALE, GDK_SCALE), else of the resources
// that readResources gives (called only then: reading them may ask the display server).
int FactorFromEnvironment(const std::function<std::string()>& readResources);

// A screen coordinate in program pixels: the floor of screen / factor, for negative ones too.
inline int ToProgram(int screen, int factor) {
  return screen >= 0 ? screen / factor : -((-screen + factor - 1) / factor);
}
// The pointer over a window whose client area starts at screenOrigin on the screen and at
// programOrigin in the program's coordinates: the program's coordinate of the pixel under it.
inline int PointerInWindow(int screen, int screenOrigin, int programOrigin, int factor) {
  return programOrigin + ToProgram(screen - screenOrigin, factor);
}
// The screen coordinate that comes back to `program` for a window placed as above: the middle
// of the pixel's block.
inline int ScreenOfPointer(int program, int screenOrigin, int programOrigin, int factor) {
  return screenOrigin + (program - programOrigin) * factor + factor / 2;
}

// Copies the rectangle (x, y, w, h) of 0x00RRGGBB pixels (src: the surface's first pixel,
// srcStride in pixels) to dst at (factor * x, factor * y), each pixel a factor x factor block.
// dst is the first byte of a surface of 32-bit pixels, dstPitch bytes a row. The rectangle
// must lie inside both.
void PresentScaled(const uint32_t* src, int srcStride, int x, int y, int w, int h, int factor, uint8_t* dst,
                   int dstPitch);
// The image with each pixel a factor x factor block and the hot spot at the same place of the
// picture (factor * hot).
Image ScaleImage(const Image& image, int factor);

}  // namespace scale
}  // namespace display
