// The one display of the process, chosen at the first use.
#include "display/Display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/Backends.h"

namespace display {
namespace {

struct Choice {
  std::unique_ptr<Display> display;
  bool chosen = false;
  bool headlessAsked = false;
  int headlessWidth = 1024;
  int headlessHeight = 768;
};

Choice& TheChoice() {
  static Choice choice;
  return choice;
}

bool EnvironmentAsksHeadless() {
  const char* value = std::getenv("WELCOME_HEADLESS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

Display* Current() {
  Choice& c = TheChoice();
  if (!c.chosen) {
    c.chosen = true;
    if (c.headlessAsked || EnvironmentAsksHeadless()) {
      c.display = CreateHeadless(c.headlessWidth, c.headlessHeight);
    } else {
      c.display = CreateSdl();
    }
  }
  return c.display.get();
}

void UseHeadless(int screenWidth, int screenHeight) {
  Choice& c = TheChoice();
  if (screenWidth <= 0 || screenHeight <= 0) {
    screenWidth = 1024;
    screenHeight = 768;
  }
  c.headlessAsked = true;
  c.headlessWidth = screenWidth;
  c.headlessHeight = screenHeight;
  // A display already chosen is replaced only when it is not the headless one of that size.
  if (c.chosen && c.display && c.display->IsHeadless()) {
    int w = 0, h = 0;
    c.display->GetScreenSize(w, h);
    if (w == screenWidth && h == screenHeight) return;
  }
  c.display.reset();
  c.chosen = false;
}

std::string LastError() { return LastSdlError(); }

void Reset() {
  Choice& c = TheChoice();
  c.display.reset();
  c.chosen = false;
}

}  // namespace display
