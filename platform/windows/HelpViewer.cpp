// The help viewer on Windows. The system's WinHelpA still runs the viewer of old help files,
// but today's Windows has none: it shows a notice that the format is no longer supported,
// and Wine a box that the file cannot be found. A menu whose help file is not on the disc
// (the program's own name with ".HLP") then tells the user about a viewer for nothing; so
// the call is made only when the help file is there, and F1 otherwise shows nothing, as it
// does on Linux.
#include "framework/Internal.h"

namespace afx {

BOOL CallHelpViewer(HWND hWnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command != HELP_QUIT) {
    if (helpFile == NULL || *helpFile == '\0') return FALSE;
    DWORD attributes = ::GetFileAttributesA(helpFile);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FALSE;
  }
  return ::WinHelpA(hWnd, helpFile, command, data);
}

}  // namespace afx
