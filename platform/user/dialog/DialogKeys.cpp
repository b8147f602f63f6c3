// The dialog keyboard: IsDialogMessageA, the tab and group order, and the default push
// button that follows the focus.
#include <vector>

#include "Win32.h"
#include "user/dialog/DialogInternal.h"

namespace dialog {
namespace {

std::vector<HWND> Children(HWND hDlg) {
  std::vector<HWND> list;
  for (HWND c = GetWindow(hDlg, GW_CHILD); c && list.size() < 65536; c = GetWindow(c, GW_HWNDNEXT)) list.push_back(c);
  return list;
}

LONG StyleOf(HWND hWnd) { return GetWindowLongA(hWnd, GWL_STYLE); }

// Visible and enabled by its own style: a dialog still hidden at WM_INITDIALOG has its tab
// stops all the same.
bool Reachable(HWND hWnd) {
  LONG style = StyleOf(hWnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

int IndexOf(const std::vector<HWND>& list, HWND hWnd) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == hWnd) return static_cast<int>(i);
  }
  return -1;
}

// The direct child of the dialog that holds `hWnd` (itself when it is one).
HWND DirectChild(HWND hDlg, HWND hWnd) {
  while (hWnd && GetParent(hWnd) != hDlg) hWnd = GetParent(hWnd);
  return hWnd;
}

void SendCommand(HWND hDlg, int id, HWND control) {
  SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default push button, else IDOK.
void PressEnter(HWND hDlg, HWND target, LRESULT code) {
  if (target != hDlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(target)) {
    SendCommand(hDlg, GetDlgCtrlID(target), target);
    return;
  }
  LRESULT def = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  HWND control = GetDlgItem(hDlg, id);
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendCommand(hDlg, id, control);
}

void PressEscape(HWND hDlg) {
  HWND cancel = GetDlgItem(hDlg, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  SendCommand(hDlg, IDCANCEL, cancel);
}

// The keyboard is in use: the cues named show in the whole dialog from now on.
void ShowCues(HWND hDlg, WORD flags) {
  SendMessageA(hDlg, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, flags), 0);
}

// Handles a key for the dialog; false when the key is the control's.
bool HandleKey(HWND hDlg, const MSG* msg) {
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU) {
    ShowCues(hDlg, UISF_HIDEFOCUS | UISF_HIDEACCEL);
    return false;
  }
  if (msg->message != WM_KEYDOWN) return false;
  LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if (code & DLGC_WANTMESSAGE) return false;
  HWND focus = GetFocus();
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      ShowCues(hDlg, UISF_HIDEFOCUS);
      bool back = GetKeyState(VK_SHIFT) < 0;
      HWND from = (focus && IsChild(hDlg, focus)) ? focus : nullptr;
      HWND next = GetNextDlgTabItem(hDlg, from, back);
      if (next) SetDialogFocus(hDlg, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      ShowCues(hDlg, UISF_HIDEFOCUS);
      bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND from = (focus && IsChild(hDlg, focus)) ? focus : nullptr;
      HWND next = GetNextDlgGroupItem(hDlg, from, back);
      if (next && next != from) SetDialogFocus(hDlg, next);
      return true;
    }
    case VK_ESCAPE:
      PressEscape(hDlg);
      return true;
    case VK_RETURN:
      PressEnter(hDlg, msg->hwnd, code);
      return true;
    default:
      return false;
  }
}

}  // namespace

void SetDialogFocus(HWND hDlg, HWND control) {
  if (!control || !IsWindow(control)) return;
  SetFocus(control);
  ControlFocused(GetFocus() == control ? control : nullptr);
  (void)hDlg;
}

void ControlFocused(HWND control) {
  HWND hDlg = control ? GetParent(control) : nullptr;
  DialogInfo* info = Info(hDlg);
  if (!info) return;
  HWND wanted = nullptr;
  if (IsPushButton(control)) {
    wanted = control;
  } else if (info->defId) {
    HWND def = GetDlgItem(hDlg, static_cast<int>(info->defId));
    if (def && IsPushButton(def)) wanted = def;
  }
  for (HWND c : Children(hDlg)) {
    if (c != wanted && IsPushButton(c) && (StyleOf(c) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
  if (wanted && (StyleOf(wanted) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) {
    SendMessageA(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

}  // namespace dialog

using namespace dialog;

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<HWND> list = Children(hDlg);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = hCtl ? IndexOf(list, DirectChild(hDlg, hCtl)) : -1;
  if (hCtl && start < 0) return nullptr;
  if (start < 0) start = previous ? 0 : n - 1;  // so that the first step lands on an end
  int step = previous ? -1 : 1;
  for (int k = 1; k <= n; ++k) {
    HWND c = list[((start + step * k) % n + n) % n];
    if ((StyleOf(c) & WS_TABSTOP) && Reachable(c)) return c;
  }
  return hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<HWND> list = Children(hDlg);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int at = hCtl ? IndexOf(list, DirectChild(hDlg, hCtl)) : 0;
  if (at < 0) return nullptr;
  // The group runs from the control with WS_GROUP at or before `at` to the next one.
  int first = at;
  while (first > 0 && !(StyleOf(list[first]) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(StyleOf(list[last]) & WS_GROUP)) ++last;
  int size = last - first;
  int step = previous ? -1 : 1;
  for (int k = 1; k <= size; ++k) {
    int i = first + (((at - first) + step * k) % size + size) % size;
    if (Reachable(list[i])) return list[i];
  }
  return hCtl;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG msg) {
  if (!msg || !hDlg || !IsWindow(hDlg)) return FALSE;
  if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd)) return FALSE;
  if (HandleKey(hDlg, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
