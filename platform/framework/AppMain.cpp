// The program's entry point: opens the display, then runs the one application object.
#include <cstdio>
#include <string>

#include "Framework.h"
#include "access/atspi/Bridge.h"
#include "display/Display.h"

int main(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] != NULL ? argv[0] : "program";
  size_t slash = program.find_last_of('/');
  if (slash != std::string::npos) program = program.substr(slash + 1);

  if (AfxGetApp() == NULL) {
    std::fprintf(stderr, "%s: no application object\n", program.c_str());
    return 1;
  }
  if (display::Current() == nullptr) {
    std::fprintf(stderr, "%s: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n", program.c_str());
    return 1;
  }
  std::string cmdLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmdLine += ' ';
    cmdLine += argv[i];
  }
  a11y::atspi::Install();
  int code = AfxWinMain(::GetModuleHandleA(NULL), NULL, &cmdLine[0], SW_SHOWNORMAL);
  a11y::atspi::Shutdown();
  display::Reset();
  return code;
}
