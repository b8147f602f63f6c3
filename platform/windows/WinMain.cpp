// The program's entry point on Windows: the DLL search made safe before anything is loaded at
// run time, the common controls (the tooltip) loaded from the system's folder and registered,
// what the dialogs tell screen readers (Accessible.cpp), then the application.
//
// The program imports only Known DLLs (KERNEL32, USER32, GDI32, SHELL32, msvcrt), which the
// loader takes from the system's folder whatever the search order. COMCTL32 is not one: as an
// import it would be looked for in the program's folder first on systems that do not read
// DependentLoadFlags, and its attach loads UXTHEME the same way. It is loaded here instead,
// by its full path, once the search is restricted.
#include "Framework.h"
#include "framework/Internal.h"
#include "windows/Accessible.h"

namespace {

// The load configuration that the loader reads from the image, as the PE format lays it out
// for 32-bit programs, up to the security cookie. Its DependentLoadFlags restrict the DLLs
// that the loader brings in for the program's own imports to the system's folder (the
// program's own folder may be a Downloads folder that other programs write to); systems from
// Windows 10 1607 read it, older ones ignore it.
//
// Size is 0x40, the size the 32-bit loader of Windows XP requires and the one GNU ld's
// images carry no more of: the structure ends before SEHandlerTable and SEHandlerCount
// (offsets 0x40 and 0x44), so the image declares no table of safe exception handlers, as an
// image linked with /SAFESEH:NO. Such an image's handlers are not checked against a table;
// only an image that has the table (or is marked IMAGE_DLLCHARACTERISTICS_NO_SEH, which
// this one is not) is held to it. MinGW-w64's i686 runtime and C++ exceptions (DWARF
// unwinding) register no SEH handler of their own that a table would have to list.
// cmake/Windows.cmake points the image's Load Configuration entry at it after the link
// (platform/windows/LoadConfigTool.cpp): GNU ld 2.40 leaves that entry empty.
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

// The count of GDI handles that the framework's objects hold, for a tool outside the process
// that sends the registered message to the program's window (a soak under Wine checks that a
// long session leaves it where the first frame left it).
LRESULT HeldGdiHandles() { return (LRESULT)afx::HeldGdiHandles(); }

// The common controls from the system's folder, loaded only now (see the top of this file),
// and their classes registered. False when they cannot be had.
bool InitCommonControlsFromSystem() {
  char path[MAX_PATH];
  const char kName[] = "\\comctl32.dll";
  UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n + sizeof kName > MAX_PATH) return false;
  lstrcpyA(path + n, kName);
  HMODULE comctl = ::LoadLibraryA(path);
  if (comctl == NULL) return false;
  using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto init = reinterpret_cast<InitCommonControlsExFn>(
      reinterpret_cast<void*>(::GetProcAddress(comctl, "InitCommonControlsEx")));
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  return init != nullptr && init(&controls);
}

}  // namespace

// The image's Load Configuration entry points at this symbol (see LoadConfig32).
extern "C" const LoadConfig32 _load_config_used = {sizeof(LoadConfig32), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  kSearchSystem32,       0, 0};

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  RestrictDllSearch();
  afx::SetMessageAnswer(::RegisterWindowMessageA("WelcomeFrameworkGdiObjects"), &HeldGdiHandles);
  if (!InitCommonControlsFromSystem()) return 1;
  a11y::StartAccessibility();
  if (AfxGetApp() == NULL) return 1;
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
