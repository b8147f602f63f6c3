// winannotations: runs the menu (the program's own application object and dialog) and, once
// the dialog is shown, prints what the annotation server answers for the dialog and each of
// its child windows, then closes the menu. A console program: lines on its standard output,
// fields separated by tabs, texts in UTF-8:
//   window ID CLASS visible|hidden ROLE NAME DESCRIPTION
// ID "top" for the dialog; ROLE in hex, "-" where the server leaves the system's answer (so
// for NAME and DESCRIPTION, which are then empty). Exit status 0 once the menu was read.
#include <cstdio>
#include <string>

#include "Framework.h"
#include "windows/Accessible.h"

#include <oleacc.h>

namespace {

HHOOK g_hook = nullptr;
bool g_read = false;
const UINT_PTR kReadTimer = 0x5EAD;

std::string Utf8(BSTR text) {
  if (text == nullptr) return std::string();
  int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string bytes(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], length, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(length - 1));
  return bytes;
}

std::string Text(HWND hwnd, const GUID& property) {
  VARIANT value;
  ::VariantInit(&value);
  if (!a11y::AnnotationOf(hwnd, property, &value)) return std::string();
  std::string text = value.vt == VT_BSTR ? Utf8(value.bstrVal) : std::string("?");
  ::VariantClear(&value);
  return text;
}

void PrintWindow(HWND hwnd, const char* id) {
  char className[64] = "";
  ::GetClassNameA(hwnd, className, sizeof className);
  VARIANT role;
  ::VariantInit(&role);
  char roleText[16] = "-";
  if (a11y::AnnotationOf(hwnd, PROPID_ACC_ROLE, &role) && role.vt == VT_I4)
    std::snprintf(roleText, sizeof roleText, "0x%lx", static_cast<unsigned long>(role.lVal));
  std::printf("window\t%s\t%s\t%s\t%s\t%s\t%s\n", id, className, ::IsWindowVisible(hwnd) ? "visible" : "hidden", roleText,
              Text(hwnd, PROPID_ACC_NAME).c_str(), Text(hwnd, PROPID_ACC_DESCRIPTION).c_str());
}

void CALLBACK ReadMenu(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(dialog, timer);
  PrintWindow(dialog, "top");
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char id[16];
    std::snprintf(id, sizeof id, "%d", ::GetDlgCtrlID(child));
    PrintWindow(child, id);
  }
  std::fflush(stdout);
  g_read = true;
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, IDCANCEL));
}

// The menu's dialog is read once its first activation has come and gone (its controls made
// and shown, the tooltips of the link and the buttons in place).
LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !g_read) {
    char className[16] = "";
    ::GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
    if (std::string(className) == "#32770") ::SetTimer(reinterpret_cast<HWND>(wParam), kReadTimer, USER_TIMER_MINIMUM, &ReadMenu);
  }
  return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  if (!::InitCommonControlsEx(&controls)) return 1;
  a11y::StartAnnotations();
  g_hook = ::SetWindowsHookExA(WH_CBT, &Watch, nullptr, ::GetCurrentThreadId());
  if (g_hook == nullptr || AfxGetApp() == nullptr) return 1;
  char commandLine[] = "";
  AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
  ::UnhookWindowsHookEx(g_hook);
  if (!g_read) std::fprintf(stderr, "the menu was never read\n");
  return g_read ? 0 : 1;
}
