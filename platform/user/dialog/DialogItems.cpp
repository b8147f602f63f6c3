// Dialog item access and dialog units.
#include "Win32.h"
#include "gdi/Gdi.h"
#include "user/dialog/DialogInternal.h"

using namespace dialog;

HWND WINAPI GetDlgItem(HWND hDlg, int id) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongA(c, GWL_ID) == id) return c;
  }
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!(GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) return 0;
  return GetWindowLongA(hWnd, GWL_ID);
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int id, LPCSTR text) {
  HWND item = GetDlgItem(hDlg, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int id, LPSTR text, int maxCount) {
  HWND item = GetDlgItem(hDlg, id);
  if (!item) {
    if (text && maxCount > 0) text[0] = 0;
    return 0;
  }
  int n = GetWindowTextA(item, text, maxCount);
  return n > 0 ? static_cast<UINT>(n) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, id);
  return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT rect) {
  DialogInfo* info = Info(hDlg);
  if (!info || !rect) return FALSE;
  rect->left = MulDiv(rect->left, info->baseX, 4);
  rect->right = MulDiv(rect->right, info->baseX, 4);
  rect->top = MulDiv(rect->top, info->baseY, 8);
  rect->bottom = MulDiv(rect->bottom, info->baseY, 8);
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
  // The system font's, at the density they were measured at.
  static LONG cached = 0;
  static int cachedDpi = 0;
  int dpi = gdi::ScreenDpi();
  if (cached && cachedDpi == dpi) return cached;
  int x = 0, y = 0;
  if (!BaseUnitsOf(nullptr, x, y)) return MAKELONG(MulDiv(8, dpi, 96), MulDiv(16, dpi, 96));  // a system font of 8 x 16 at 96
  cached = MAKELONG(x, y);
  cachedDpi = dpi;
  return cached;
}

void WINAPI InitCommonControls() {}
