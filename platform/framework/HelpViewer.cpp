// The help viewer on Linux: the platform's WinHelpA hands an existing help file to the
// desktop (and says FALSE, showing nothing, when there is none).
#include "Internal.h"

namespace afx {

BOOL CallHelpViewer(HWND hWnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  return ::WinHelpA(hWnd, helpFile, command, data);
}

}  // namespace afx
