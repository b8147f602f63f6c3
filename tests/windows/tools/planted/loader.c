/* The planting test's control: loads a DLL by its bare name, as a program or the system does,
 * from the folder where the planted DLLs lie.
 *   loader.exe [--restricted] NAME
 * --restricted first limits the search to the system's folder, as welcome.exe's WinMain does
 * (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)). Prints what LoadLibraryA gave. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef BOOL(WINAPI* SetDefaultDllDirectoriesFn)(DWORD);

int main(int argc, char** argv) {
  int restricted = argc == 3 && strcmp(argv[1], "--restricted") == 0;
  const char* name = argv[argc - 1];
  HMODULE module;
  if (argc != 2 && !restricted) {
    fprintf(stderr, "usage: loader.exe [--restricted] NAME\n");
    return 2;
  }
  if (restricted) {
    SetDefaultDllDirectoriesFn set = (SetDefaultDllDirectoriesFn)(void*)GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (set == NULL || !set(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      printf("SetDefaultDllDirectories unavailable or refused\n");
      return 3;
    }
  }
  module = LoadLibraryA(name);
  if (module != NULL) {
    char path[MAX_PATH];
    GetModuleFileNameA(module, path, sizeof path);
    printf("loaded %s\n", path);
  } else {
    printf("not loaded (error %lu)\n", GetLastError());
  }
  return 0;
}
