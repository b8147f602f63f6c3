/* winprobe: reads, from the documented API, what only the Windows side of the menu knows,
 * for the tests that run welcome.exe under Wine. A console program: its lines reach the
 * terminal that runs it.
 *   winprobe menu [SECONDS]   the menu: styles, rectangles in screen coordinates, the client
 *                             size that the template's 352 x 226 dialog units map to
 *                             (MapDialogRect on a hidden dialog of the same template), the work area,
 *                             and the controls' visibility and rectangles
 *   winprobe box [SECONDS]    the text of the failure message box
 *   winprobe close [SECONDS]  posts WM_SYSCOMMAND SC_CLOSE to the menu (the close box)
 * Each waits up to SECONDS (default 15) for the window it reads; exit status 1 when it never
 * comes (or a call fails), 0 otherwise. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kCaption[] = "Welcome To Quillmoor";
enum { kProductButton = 1000, kMessageText = 0xFFFF };

struct Search {
  BOOL wantMenu;
  HWND found;
};

static BOOL CALLBACK visitTopLevel(HWND window, LPARAM parameter) {
  struct Search* search = (struct Search*)parameter;
  char text[64] = "", className[64] = "";
  GetWindowTextA(window, text, sizeof text);
  GetClassNameA(window, className, sizeof className);
  if (strcmp(text, kCaption) != 0 || !IsWindowVisible(window)) return TRUE;
  BOOL isMenu = GetDlgItem(window, kProductButton) != NULL;
  if (search->wantMenu ? isMenu : (!isMenu && strcmp(className, "#32770") == 0)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

struct Text {
  char text[1024];
  int id;
};

static BOOL CALLBACK visitStatic(HWND control, LPARAM parameter) {
  struct Text* found = (struct Text*)parameter;
  char className[16] = "", text[sizeof found->text] = "";
  GetClassNameA(control, className, sizeof className);
  LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
  if (lstrcmpiA(className, "Static") != 0 || type == SS_ICON || type == SS_BITMAP) return TRUE;
  if (GetWindowTextA(control, text, sizeof text) > (int)strlen(found->text)) {
    strcpy(found->text, text);
    found->id = GetDlgCtrlID(control);
  }
  return TRUE;
}

static HWND waitFor(BOOL wantMenu, int seconds) {
  for (int i = 0; i <= seconds * 10; ++i) {
    struct Search search = {wantMenu, NULL};
    EnumWindows(visitTopLevel, (LPARAM)&search);
    if (search.found != NULL) return search.found;
    Sleep(100);
  }
  return NULL;
}

static void printRect(const char* name, const RECT* r) {
  printf("%s %ld %ld %ld %ld\n", name, r->left, r->top, r->right, r->bottom);
}

/* MapDialogRect works only in the process that made the dialog: the probe makes a hidden
 * dialog of its own from the running program's template (IDD_MENU 102) and maps there. */
static INT_PTR CALLBACK ignoreMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)window, (void)message, (void)wParam, (void)lParam;
  return FALSE;
}

static BOOL templateClientSize(HWND menu, RECT* size) {
  DWORD processId = 0;
  char path[MAX_PATH];
  DWORD length = sizeof path;
  GetWindowThreadProcessId(menu, &processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == NULL) return FALSE;
  BOOL named = QueryFullProcessImageNameA(process, 0, path, &length);
  CloseHandle(process);
  if (!named) return FALSE;
  HMODULE program = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (program == NULL) return FALSE;
  HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(102), (LPCSTR)RT_DIALOG);
  DWORD bytes = found != NULL ? SizeofResource(program, found) : 0;
  const void* resource = bytes >= 16 ? LockResource(LoadResource(program, found)) : NULL;
  BOOL mapped = FALSE;
  if (resource != NULL) {
    /* An extended template (signature 0xFFFF) has its style at byte 12; shown, it would take
     * the keyboard from the menu. */
    BYTE* copy = (BYTE*)malloc(bytes);
    memcpy(copy, resource, bytes);
    DWORD* style = (DWORD*)(copy + (((WORD*)copy)[1] == 0xFFFF ? 12 : 0));
    *style &= ~(DWORD)WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParamA(program, (LPCDLGTEMPLATEA)copy, NULL, ignoreMessages, 0);
    if (dialog != NULL) {
      mapped = MapDialogRect(dialog, size);
      DestroyWindow(dialog);
    }
    free(copy);
  }
  FreeLibrary(program);
  return mapped;
}

static int describeMenu(HWND menu) {
  static const int kControls[] = {IDCANCEL, 1000, 1002, 1004, 1006, 1007, 1005};
  RECT window, client, dialog = {0, 0, 352, 226}, work;
  if (!GetWindowRect(menu, &window) || !GetClientRect(menu, &client)) return 1;
  MapWindowPoints(menu, HWND_DESKTOP, (POINT*)&client, 2);
  if (!templateClientSize(menu, &dialog)) {
    fprintf(stderr, "the template's dialog units could not be mapped: %lu\n", GetLastError());
    return 1;
  }
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return 1;
  printf("style 0x%08lx\n", (unsigned long)GetWindowLongA(menu, GWL_STYLE));
  printf("exstyle 0x%08lx\n", (unsigned long)GetWindowLongA(menu, GWL_EXSTYLE));
  printRect("window", &window);
  printRect("client", &client);
  printf("dialog %ld %ld\n", dialog.right, dialog.bottom);
  printRect("workarea", &work);
  for (size_t i = 0; i < sizeof kControls / sizeof kControls[0]; ++i) {
    HWND control = GetDlgItem(menu, kControls[i]);
    RECT r = {0, 0, 0, 0};
    if (control == NULL || !GetWindowRect(control, &r)) {
      printf("control %d missing\n", kControls[i]);
      continue;
    }
    printf("control %d %s %ld %ld %ld %ld\n", kControls[i], IsWindowVisible(control) ? "visible" : "hidden",
           r.left, r.top, r.right, r.bottom);
  }
  return 0;
}

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  int seconds = argc > 2 ? atoi(argv[2]) : 15;
  if (strcmp(command, "menu") == 0 || strcmp(command, "close") == 0) {
    HWND menu = waitFor(TRUE, seconds);
    if (menu == NULL) {
      fprintf(stderr, "no menu window\n");
      return 1;
    }
    if (strcmp(command, "close") == 0) return PostMessageA(menu, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    int status = describeMenu(menu);
    fflush(stdout);
    return status;
  }
  if (strcmp(command, "box") == 0) {
    HWND box = waitFor(FALSE, seconds);
    if (box == NULL) {
      fprintf(stderr, "no message box\n");
      return 1;
    }
    /* The message's static control has the id 0xFFFF in the system's own box; a box that
     * numbers it otherwise still has it as its one static control with text. The box may
     * show before its text is set: it is read again until the wait is over. */
    struct Text text = {"", 0};
    for (int i = 0; i <= seconds * 10 && text.text[0] == '\0'; ++i) {
      if (GetDlgItem(box, kMessageText) != NULL) {
        GetDlgItemTextA(box, kMessageText, text.text, sizeof text.text);
        text.id = kMessageText;
      } else {
        EnumChildWindows(box, visitStatic, (LPARAM)&text);
      }
      if (text.text[0] == '\0') Sleep(100);
    }
    if (text.text[0] == '\0') {
      fprintf(stderr, "the message box has no text\n");
      return 1;
    }
    printf("textid 0x%x\ntext %s\n", text.id, text.text);
    fflush(stdout);
    return 0;
  }
  fprintf(stderr, "usage: winprobe menu|box|close [SECONDS]\n");
  return 2;
}
