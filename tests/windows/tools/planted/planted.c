/* A DLL of the planting test: built under the names of DLLs that the program or the system
 * loads at run time and put beside a copy of welcome.exe, where no DLL of the program's own
 * belongs. Loaded, it appends its file name and a line break to the file named by
 * WELCOME_PLANTED_LOG, then refuses the load (it exports nothing a caller could use). */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  char path[MAX_PATH], log[MAX_PATH];
  const char* name;
  DWORD n, written;
  HANDLE file;
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  n = GetModuleFileNameA(instance, path, sizeof path);
  if (n == 0 || n >= sizeof path) lstrcpyA(path, "?");
  name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  n = GetEnvironmentVariableA("WELCOME_PLANTED_LOG", log, sizeof log);
  if (n > 0 && n < sizeof log) {
    file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
      WriteFile(file, name, (DWORD)lstrlenA(name), &written, NULL);
      WriteFile(file, "\r\n", 2, &written, NULL);
      CloseHandle(file);
    }
  }
  return FALSE;
}
