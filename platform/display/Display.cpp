// The one display of the process, chosen at the first use.
#include "display/Display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/Backends.h"

namespace display {
namespace {

// The display is deleted by Reset (the entry point calls it when the program ends) and
// never by a destructor at exit: when the display server goes away, the client library
// ends the process from inside a call, and tearing the windows down then would wait
// forever on a connection that is gone.
struct Choice {
  Display* display = nullptr;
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
      c.display = CreateHeadless(c.headlessWidth, c.headlessHeight).release();
    } else {
      c.display = CreateSdl().release();
    }
  }
  return c.display;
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
  delete c.display;
  c.display = nullptr;
  c.chosen = false;
}

std::string LastError() { return LastSdlError(); }

void Reset() {
  Choice& c = TheChoice();
  delete c.display;
  c.display = nullptr;
  c.chosen = false;
}

}  // namespace display
