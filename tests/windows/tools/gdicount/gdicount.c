/* Asks the running welcome.exe for the count of GDI handles its framework's objects hold: the
 * registered message WelcomeFrameworkGdiObjects sent to the top-level window with the given
 * title that has no owner (the program's main window, not one of its message boxes).
 *   gdicount.exe TITLE             prints the count; exit status 1 without such a window, 2
 *                                  when it does not answer within five seconds
 *   gdicount.exe TITLE --controls  then a line "ID LEFT TOP RIGHT BOTTOM" for each visible
 *                                  control of the window, in screen coordinates, and
 *                                  "client LEFT TOP RIGHT BOTTOM" (where a session points)
 *                                  and "focus ID", the control with the keyboard focus */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static const char* g_title;
static HWND g_found;

static BOOL CALLBACK PrintControl(HWND child, LPARAM unused) {
  RECT r;
  (void)unused;
  if (GetParent(child) == g_found && IsWindowVisible(child) && GetWindowRect(child, &r))
    printf("%d %ld %ld %ld %ld\n", GetDlgCtrlID(child), r.left, r.top, r.right, r.bottom);
  return TRUE;
}

static BOOL CALLBACK Match(HWND hwnd, LPARAM unused) {
  char text[256];
  (void)unused;
  if (GetWindow(hwnd, GW_OWNER) != NULL) return TRUE;
  if (GetWindowTextA(hwnd, text, sizeof text) <= 0 || strcmp(text, g_title) != 0) return TRUE;
  g_found = hwnd;
  return FALSE;
}

int main(int argc, char** argv) {
  UINT message;
  DWORD_PTR answer = 0;
  int controls = argc == 3 && strcmp(argv[2], "--controls") == 0;
  if (argc != 2 && !controls) {
    fprintf(stderr, "usage: gdicount.exe TITLE [--controls]\n");
    return 2;
  }
  g_title = argv[1];
  EnumWindows(Match, 0);
  if (g_found == NULL) {
    fprintf(stderr, "no window \"%s\"\n", g_title);
    return 1;
  }
  message = RegisterWindowMessageA("WelcomeFrameworkGdiObjects");
  if (message == 0 || !SendMessageTimeoutA(g_found, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) {
    fprintf(stderr, "no answer from the window\n");
    return 2;
  }
  printf("%lu\n", (unsigned long)answer);
  if (controls) {
    RECT client;
    POINT origin = {0, 0};
    GetClientRect(g_found, &client);
    ClientToScreen(g_found, &origin);
    printf("client %ld %ld %ld %ld\n", origin.x, origin.y, origin.x + client.right, origin.y + client.bottom);
    EnumChildWindows(g_found, PrintControl, 0);
    GUITHREADINFO gui;
    memset(&gui, 0, sizeof gui);
    gui.cbSize = sizeof gui;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(g_found, NULL), &gui) && gui.hwndFocus != NULL &&
        GetParent(gui.hwndFocus) == g_found)
      printf("focus %d\n", GetDlgCtrlID(gui.hwndFocus));
  }
  return 0;
}
