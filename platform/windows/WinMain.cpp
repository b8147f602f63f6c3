// The program's entry point on Windows: the DLL search made safe before anything is loaded at
// run time, the common controls' classes (the tooltip) registered, then the application.
#include "Framework.h"

namespace {

// The load configuration that the loader reads from the image, as the PE format lays it out
// for 32-bit programs, up to the security cookie. Its DependentLoadFlags restrict the DLLs
// that the loader brings in for the program's imports, and for theirs, to the system's folder
// (the program's own folder may be a Downloads folder that other programs write to).
struct LoadConfig32 {
  DWORD Size;
  DWORD TimeDateStamp;
  WORD MajorVersion;
  WORD MinorVersion;
  DWORD GlobalFlagsClear;
  DWORD GlobalFlagsSet;
  DWORD CriticalSectionDefaultTimeout;
  DWORD DeCommitFreeBlockThreshold;
  DWORD DeCommitTotalFreeThreshold;
  DWORD LockPrefixTable;
  DWORD MaximumAllocationSize;
  DWORD VirtualMemoryThreshold;
  DWORD ProcessHeapFlags;
  DWORD ProcessAffinityMask;
  WORD CSDVersion;
  WORD DependentLoadFlags;
  DWORD EditList;
  DWORD SecurityCookie;
};
static_assert(sizeof(LoadConfig32) == 0x40, "the 32-bit load configuration up to the security cookie");
static_assert(offsetof(LoadConfig32, DependentLoadFlags) == 0x36, "DependentLoadFlags at its documented offset");

constexpr WORD kSearchSystem32 = 0x0800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

// Run-time loads (LoadLibrary by the program, the shell and the system's DLLs) search the
// system's folder only. SetDefaultDllDirectories came with Windows 8 (and an update of 7);
// where it is missing, the current folder at least leaves the search.
void RestrictDllSearch() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) ::SetDllDirectoryA("");
}

}  // namespace

// The linker points the image's load configuration entry at this symbol.
extern "C" const LoadConfig32 _load_config_used = {sizeof(LoadConfig32), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  kSearchSystem32,       0, 0};

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  RestrictDllSearch();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (AfxGetApp() == NULL) return 1;
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
