// Controls that take Enter themselves while they have the focus (the icon button, the link):
// the dialog manager would otherwise press the dialog's default button.
#pragma once

#include "Framework.h"

namespace controls {

// The dialog code `code` (the control's own answer to WM_GETDLGCODE), with Enter wanted when
// the message the dialog asks about (lParam) is its key going down.
inline LRESULT WithEnterWanted(LRESULT code, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg != NULL && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
  return code;
}

}  // namespace controls
