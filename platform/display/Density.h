// The desktop's density in dots per inch: which one the settings ask for. The program lays out
// and draws at that density itself (fonts, dialog units, metrics, icons, cursors), the way the
// system's programs do; the display shows its pixels one to one. Plain functions, shared by
// both backends.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

namespace display {
namespace density {

constexpr int kBaseDpi = 96;   // 100 %: what the program is drawn at when nothing says more
constexpr int kMaxDpi = 480;   // 500 %: the densest setting the desktops offer

// A density the program can be set to: kBaseDpi to kMaxDpi.
inline int Clamped(int dpi) { return std::clamp(dpi, kBaseDpi, kMaxDpi); }

// What one setting says.
enum class Verdict {
  Absent,    // not set (null text, or no such resource)
  Usable,    // a density from kBaseDpi to kMaxDpi (a lower one is raised to kBaseDpi)
  Unusable,  // set, but not one number, or not above 0, or above kMaxDpi
};
struct Reading {
  Verdict verdict = Verdict::Absent;
  int dpi = kBaseDpi;  // the density, when Usable
};

// A density in dots per inch ("144", "120.5"), rounded to the nearest whole one.
Reading OfDpiText(const char* text);
// A scale factor as a desktop writes it ("1.5", "2"): that many times kBaseDpi.
Reading OfFactorText(const char* text);
// Xft.dpi from the text of an X resource database ("Xft.dpi:\t192\n..."). The last line that
// names it wins, as in the database.
Reading OfResources(const char* resources);

// The density the desktop asks for: WELCOME_SCALE's (a factor) when it is set, else
// GDK_SCALE's (a factor), else Xft.dpi's; kBaseDpi when none says anything. A setting that is
// set but unusable is passed over and told in `complaint` (one line, no newline), so that the
// next one speaks. Arguments may be null.
int DesktopDpi(const char* welcomeScale, const char* gdkScale, const char* resources, std::string* complaint);
// DesktopDpi of the process's environment and of the resources that readResources gives
// (called only when neither variable is usable: reading them may ask the display server).
int DpiFromEnvironment(const std::function<std::string()>& readResources, std::string* complaint);

}  // namespace density
}  // namespace display
