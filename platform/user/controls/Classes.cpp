// Registration of the standard control classes and the colour query they share.
#include "Win32.h"
#include "user/Controls.h"
#include "user/controls/ControlsInternal.h"
#include "user/dialog/DialogInternal.h"

namespace controls {
namespace {

// Returns early when a class of this name is already registered, so a second
// RegisterControlClasses call leaves existing classes untouched; every class is made global with
// CS_GLOBALCLASS.
void Register(const char* name, UINT style, WNDPROC proc, int extra) {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, name, &wc)) return;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

// The parent's answer wins; a zero answer from a parent that still exists goes to its default
// window procedure; only when that is zero too does the DC get window-text and button-face colours
// and the button-face brush. IsWindow is checked because the sent message may destroy the parent.
HBRUSH ControlBrush(HWND control, UINT ctlColorMessage, HDC hdc) {
  HWND parent = GetParent(control);
  WPARAM w = reinterpret_cast<WPARAM>(hdc);
  LPARAM l = reinterpret_cast<LPARAM>(control);
  LRESULT brush = parent ? SendMessageA(parent, ctlColorMessage, w, l) : 0;
  if (!brush && parent && IsWindow(parent)) brush = DefWindowProcA(parent, ctlColorMessage, w, l);
  if (!brush) {
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    brush = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return reinterpret_cast<HBRUSH>(brush);
}

// A failed GetObjectA, or any style other than BS_NULL, counts as a brush that paints.
bool IsHollow(HBRUSH brush) {
  if (!brush) return true;
  if (brush == static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) return true;
  LOGBRUSH lb{};
  return GetObjectA(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_NULL;
}

}  // namespace controls

void RegisterControlClasses() {
  using namespace controls;
  Register(kButtonClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ButtonProc, 0);
  Register(kStaticClass, CS_DBLCLKS, StaticProc, 0);
  // The dialog class runs DefDlgProcA and reserves DLGWINDOWEXTRA bytes for it.
  Register(kDialogClass, CS_DBLCLKS | CS_SAVEBITS, DefDlgProcA, DLGWINDOWEXTRA);
  Register(TOOLTIPS_CLASSA, CS_DBLCLKS | CS_SAVEBITS, TooltipProc, 0);
}

namespace dialog {

void EnsureClasses() { RegisterControlClasses(); }

}  // namespace dialog
