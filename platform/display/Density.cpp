/*
 * Reads the desktop's density from three text settings and turns each into a Reading: Absent,
 * Usable with a whole dpi, or Unusable. Every setting is parsed by ParseNumber and bounded by
 * OfDpi. DesktopDpi takes the first usable setting and lists the unusable ones it passed over in a
 * single complaint line. DpiFromEnvironment fetches the resource text only when neither variable
 * decides.
 */
#include "display/Density.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display {
namespace density {

namespace {

// One number and nothing else but blanks around it.
bool ParseNumber(const char* text, double& out) {
  if (!text) return false;
  char* end = nullptr;
  // strtod skips leading blanks itself; only spaces and tabs may follow the number, so "2x" or
  // "1.5 2" fail.
  double v = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  out = v;
  return true;
}

Reading OfDpi(double dpi) {
  Reading r;
  // The bound sits half a dot above kMaxDpi so that 480.4 still rounds to 480; 480.5, and NaN or
  // infinity from strtod, are Unusable.
  if (!std::isfinite(dpi) || dpi <= 0 || dpi >= kMaxDpi + 0.5) {
    r.verdict = Verdict::Unusable;
    return r;
  }
  r.verdict = Verdict::Usable;
  // A low density is raised rather than refused: 72 gives 96, and 143.6 gives 144.
  r.dpi = dpi < kBaseDpi ? kBaseDpi : static_cast<int>(std::lround(dpi));
  return r;
}

// The value of the last "Xft.dpi:" line, with whether there was one.
bool XftDpiValue(const char* resources, std::string& value) {
  static const char kName[] = "Xft.dpi";
  bool found = false;
  const char* line = resources;
  while (*line) {
    const char* end = std::strchr(line, '\n');
    std::string text = end ? std::string(line, end) : std::string(line);
    size_t start = text.find_first_not_of(" \t");
    if (start != std::string::npos && text.compare(start, sizeof kName - 1, kName) == 0) {
      size_t colon = text.find_first_not_of(" \t", start + sizeof kName - 1);
      if (colon != std::string::npos && text[colon] == ':') {
        size_t first = text.find_first_not_of(" \t", colon + 1);
        // Each match overwrites value, so the last Xft.dpi line wins. A name such as "Xft.dpix"
        // fails, because the first non-blank after the name must be the colon.
        value = first == std::string::npos ? std::string() : text.substr(first);
        found = true;
      }
    }
    if (!end) break;
    line = end + 1;
  }
  return found;
}

std::string Quoted(const char* text) {
  std::string shown;
  // At most 40 characters are shown, and control or non-ASCII bytes become '?', so the complaint
  // stays one printable line.
  for (const char* p = text; *p && shown.size() < 40; ++p) shown += (*p >= ' ' && *p < 127) ? *p : '?';
  return "\"" + shown + "\"";
}

}  // namespace

Reading OfDpiText(const char* text) {
  if (!text) return Reading{};
  double v = 0;
  if (!ParseNumber(text, v)) return Reading{Verdict::Unusable, kBaseDpi};
  return OfDpi(v);
}

Reading OfFactorText(const char* text) {
  if (!text) return Reading{};
  double v = 0;
  if (!ParseNumber(text, v)) return Reading{Verdict::Unusable, kBaseDpi};
  return OfDpi(v * kBaseDpi);
}

Reading OfResources(const char* resources) {
  std::string value;
  if (!resources || !XftDpiValue(resources, value)) return Reading{};
  return OfDpiText(value.c_str());
}

int DesktopDpi(const char* welcomeScale, const char* gdkScale, const char* resources, std::string* complaint) {
  struct Source {
    const char* name;
    const char* text;
    Reading reading;
  } sources[] = {
      {"WELCOME_SCALE", welcomeScale, OfFactorText(welcomeScale)},
      {"GDK_SCALE", gdkScale, OfFactorText(gdkScale)},
      {"Xft.dpi", resources, OfResources(resources)},
  };
  std::string passedOver;
  int dpi = kBaseDpi;
  // Absent settings are skipped silently. The loop stops at the first usable setting, so only
  // unusable ones before it are reported: WELCOME_SCALE "abc" with GDK_SCALE "2" gives 192, and
  // the complaint ends "drawing at 192 dpi".
  for (const Source& s : sources) {
    if (s.reading.verdict == Verdict::Usable) {
      dpi = s.reading.dpi;
      break;
    }
    if (s.reading.verdict == Verdict::Unusable) {
      std::string value;
      // For the resource database, the complaint quotes only the Xft.dpi value, pulled out again,
      // not the whole text.
      if (s.text == resources) XftDpiValue(resources, value);
      passedOver += std::string(passedOver.empty() ? "" : "; ") + s.name + " " +
                    Quoted(s.text == resources ? value.c_str() : s.text) + " is not a usable density";
    }
  }
  if (complaint) {
    *complaint = passedOver.empty() ? std::string()
                                    : passedOver + ": drawing at " + std::to_string(dpi) + " dpi";
  }
  return dpi;
}

int DpiFromEnvironment(const std::function<std::string()>& readResources, std::string* complaint) {
  const char* welcomeScale = std::getenv("WELCOME_SCALE");
  const char* gdkScale = std::getenv("GDK_SCALE");
  // A usable variable decides alone, so readResources is not called and the resources count as
  // absent.
  if (OfFactorText(welcomeScale).verdict == Verdict::Usable || OfFactorText(gdkScale).verdict == Verdict::Usable ||
      !readResources) {
    return DesktopDpi(welcomeScale, gdkScale, nullptr, complaint);
  }
  std::string resources = readResources();
  return DesktopDpi(welcomeScale, gdkScale, resources.c_str(), complaint);
}

}  // namespace density
}  // namespace display
