/*
 * Turns the desktop's scale settings into one whole factor and enlarges pixels by it. FactorOfText
 * and XftDpi parse the settings, and DesktopFactor picks the first one that yields a factor.
 * FactorFromEnvironment reads the resource text only when neither variable does. PresentScaled
 * copies surface rows as factor x factor blocks, and ScaleImage reuses it for cursors and icons.
 */
#include "display/Scale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display {
namespace scale {

int FactorOf(double setting) {
  if (!std::isfinite(setting) || setting <= 0) return 0;
  // Adding one half before the floor rounds halves up: 1.5 gives 2 and 1.25 gives 1. A setting
  // such as 0.3 rounds to 0 and is raised to 1, so 0 is returned only for an unusable setting.
  double whole = std::floor(setting + 0.5);
  if (whole < 1) return 1;
  if (whole > kMaxFactor) return kMaxFactor;
  return static_cast<int>(whole);
}

namespace {

// One number and nothing else but blanks around it.
bool ParseNumber(const char* text, double& out) {
  if (!text) return false;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

int FactorOfText(const char* text) {
  double v = 0;
  return ParseNumber(text, v) ? FactorOf(v) : 0;
}

double XftDpi(const char* resources) {
  if (!resources) return 0;
  static const char kName[] = "Xft.dpi";
  // One resource a line: "name:<blanks>value". The last one named wins, as in the database.
  double dpi = 0;
  const char* line = resources;
  while (*line) {
    const char* end = std::strchr(line, '\n');
    std::string text = end ? std::string(line, end) : std::string(line);
    size_t start = text.find_first_not_of(" \t");
    if (start != std::string::npos && text.compare(start, sizeof kName - 1, kName) == 0) {
      size_t colon = text.find_first_not_of(" \t", start + sizeof kName - 1);
      double v = 0;
      if (colon != std::string::npos && text[colon] == ':') {
        size_t value = text.find_first_not_of(" \t", colon + 1);
        // Only a positive number replaces dpi, so a later unreadable Xft.dpi line leaves an
        // earlier good one in force.
        if (value != std::string::npos && ParseNumber(text.c_str() + value, v) && v > 0) dpi = v;
      }
    }
    if (!end) break;
    line = end + 1;
  }
  return dpi;
}

int DesktopFactor(const char* welcomeScale, const char* gdkScale, const char* resources) {
  if (int f = FactorOfText(welcomeScale)) return f;
  if (int f = FactorOfText(gdkScale)) return f;
  double dpi = XftDpi(resources);
  // 144 dpi gives 1.5 and so factor 2; 120 dpi gives 1.25 and factor 1.
  if (dpi > 0) return FactorOf(dpi / 96.0);
  return 1;
}

int FactorFromEnvironment(const std::function<std::string()>& readResources) {
  const char* welcomeScale = std::getenv("WELCOME_SCALE");
  const char* gdkScale = std::getenv("GDK_SCALE");
  if (FactorOfText(welcomeScale) || FactorOfText(gdkScale) || !readResources)
    return DesktopFactor(welcomeScale, gdkScale, nullptr);
  std::string resources = readResources();
  // Both variables gave 0 here, so passing null for them leaves only the resources to decide.
  return DesktopFactor(nullptr, nullptr, resources.c_str());
}

void PresentScaled(const uint32_t* src, int srcStride, int x, int y, int w, int h, int factor, uint8_t* dst,
                   int dstPitch) {
  if (w <= 0 || h <= 0 || factor < 1) return;
  // One enlarged row in bytes: w * factor pixels of 4 bytes each.
  const size_t rowBytes = static_cast<size_t>(w) * 4 * static_cast<size_t>(factor);
  for (int row = 0; row < h; ++row) {
    const uint32_t* in = src + static_cast<size_t>(y + row) * srcStride + x;
    // This is the first destination row of the block: a pixel at (3, 5) with factor 2 lands in
    // rows 10 and 11, columns 6 and 7.
    uint8_t* first = dst + static_cast<size_t>(y + row) * factor * dstPitch + static_cast<size_t>(x) * factor * 4;
    uint32_t* out = reinterpret_cast<uint32_t*>(first);
    switch (factor) {
      case 1: std::memcpy(out, in, rowBytes); break;
      case 2:
        for (int i = 0; i < w; ++i) {
          uint32_t p = in[i];
          out[2 * i] = p;
          out[2 * i + 1] = p;
        }
        break;
      default:
        for (int i = 0; i < w; ++i) {
          uint32_t p = in[i];
          for (int k = 0; k < factor; ++k) *out++ = p;
        }
        break;
    }
    // The block's other rows repeat the first.
    for (int k = 1; k < factor; ++k) std::memcpy(first + static_cast<size_t>(k) * dstPitch, first, rowBytes);
  }
}

Image ScaleImage(const Image& image, int factor) {
  if (factor <= 1 || image.width <= 0 || image.height <= 0 ||
      image.argb.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    // A factor of 1 or less, an empty picture, or too few pixels for its size gives the image back
    // unchanged.
    return image;
  }
  Image out;
  out.width = image.width * factor;
  out.height = image.height * factor;
  out.hotX = image.hotX * factor;
  out.hotY = image.hotY * factor;
  out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  PresentScaled(image.argb.data(), image.width, 0, 0, image.width, image.height, factor,
                reinterpret_cast<uint8_t*>(out.argb.data()), out.width * 4);
  return out;
}

}  // namespace scale
}  // namespace display
