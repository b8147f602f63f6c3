// What the dialog manager's files share with each other and with the controls of user/.
// Not a door for other rooms: they use the Win32 functions.
#pragma once

#include "Win32.h"
#include "user/dialog/Template.h"

namespace dialog {

// The dialog manager's record of one dialog window, from its WM_NCCREATE to its
// WM_NCDESTROY.
struct DialogInfo {
  HFONT font = nullptr;       // the dialog font, as WM_SETFONT left it (null: system font)
  HFONT ownedFont = nullptr;  // the font made from the template, deleted with the window
  int baseX = 0;              // dialog base units in pixels
  int baseY = 0;
  UINT defId = 0;             // the default push button's id (DM_SETDEFID), 0 for none
  HWND savedFocus = nullptr;  // the control to give the focus back to on activation
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner = nullptr;  // the owner a modal run disabled, until it is enabled again
};

// The record of a live dialog window, or null for any other window.
DialogInfo* Info(HWND hDlg);
// The window manager frees a window: its record goes, and the template's font with it. The
// record is made for every window a template creates, whatever its class, so it cannot wait
// for DefDlgProcA to see WM_NCDESTROY: a template may name a class whose procedure never
// calls it. Sends no messages.
void WindowGone(HWND hWnd) noexcept;

// How a dialog is to be created beyond what its template says.
struct CreateOptions {
  bool pixelUnits = false;    // template coordinates are pixels (x, y on the screen)
  HFONT font = nullptr;       // a font to use instead of the template's; the dialog owns it
  bool modal = false;         // leave it hidden: the modal run shows it
};

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& dlg, HWND parent, DLGPROC proc,
                        LPARAM initParam, const CreateOptions& options);

// Shows the dialog, disables its owner and runs the modal loop until EndDialog; then
// enables the owner, destroys the dialog and returns the result (0 when the loop ended
// for WM_QUIT, which is posted again for the loops outside).
INT_PTR RunModal(HWND hDlg, HWND owner);

// Moves the focus to a control of the dialog and keeps the default push button right.
void SetDialogFocus(HWND hDlg, HWND control);
// A control of a dialog got the focus (a push button was clicked, for example).
void ControlFocused(HWND control);

// Dialog base units of a font (null: the system font), as documented: the average width of
// the 52 letters rounded, and the character height.
bool BaseUnitsOf(HFONT font, int& baseX, int& baseY);

// Makes sure the classes of user/'s controls and of the dialog are registered.
void EnsureClasses();

// True when the window belongs to the class name given (case-insensitive).
bool IsClass(HWND hWnd, const char* className);
// True for a "Button" of type BS_PUSHBUTTON or BS_DEFPUSHBUTTON.
bool IsPushButton(HWND hWnd);

}  // namespace dialog
