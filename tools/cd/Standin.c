/* A demo stand-in for an installer of the welcome CD, as a Windows program. It installs
 * nothing: it says that it was started, by which name and in which folder. With
 * WELCOME_STANDIN_LOG set (tests) it appends "name<TAB>folder" to that file instead, as the
 * Linux stand-in does; otherwise it shows a small notice. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  char path[MAX_PATH], folder[MAX_PATH], log[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 1;
  const char* name = strrchr(path, '\\');
  name = name != NULL ? name + 1 : path;
  length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return 1;

  length = GetEnvironmentVariableA("WELCOME_STANDIN_LOG", log, sizeof log);
  if (length > 0 && length < sizeof log) {
    FILE* file = fopen(log, "ab");
    if (file == NULL) return 1;
    fprintf(file, "%s\t%s\n", name, folder);
    return fclose(file) == 0 ? 0 : 1;
  }
  char text[3 * MAX_PATH];
  snprintf(text, sizeof text, "Demo stand-in: \"%s\" was started in\n%s\n\nOn the real CD this would be the installer.",
           name, folder);
  MessageBoxA(NULL, text, name, MB_OK | MB_ICONINFORMATION);
  return 0;
}
