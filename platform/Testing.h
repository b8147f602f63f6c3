// Test seams of the platform: object counts, and the few places where a test replaces what
// the platform does (the shell, the pause, the module's path). Nothing of the system calls
// these; tests and the snapshot tool do.
#pragma once

#include <functional>

#include "Win32.h"

namespace platform_test {

// gdi/: live GDI objects by OBJ_* kind (0: all), and icons and cursors. Stock objects and the
// system cursors and icons are not counted.
int LiveGdiObjects(DWORD type = 0);
int LiveIcons();
// gdi/: the font faces the text cache holds open (every face a live font uses, and a few more).
int CachedFontFaces();
// gdi/: the n-th creation from now of a counted object (a pen, brush, font, bitmap, DC, icon or
// cursor, whatever function makes it: CreateXxx, GetDC, BeginPaint, LoadImage, CopyIcon, ...)
// fails as the platform does when memory runs out: the function gives its failure result and
// the last error is ERROR_NOT_ENOUGH_MEMORY. 1 is the next one; 0 or less switches the failing
// off. The setting is used up by the failure it causes.
void FailGdiCreation(long n);
// Creations of counted objects since the start of the program, refused ones included.
long GdiCreationCount();

// user/: live windows and running timers.
int LiveWindows();
int LiveTimers();
// user/: the n-th window creation from now (CreateWindowExA, and so every dialog, control and
// message box) fails as the platform does when memory runs out: NULL, no message sent to the
// window to be, ERROR_NOT_ENOUGH_MEMORY. 1 is the next one; 0 or less switches it off; used up
// by the failure it causes.
void FailWindowCreation(long n);
// Window creations since the start of the program, refused ones included.
long WindowCreationCount();
// user/: destroys every window left over by a test and clears capture, focus and queue state.
void ResetWindowManager();

// shell/: replaces what ShellExecuteA does (an empty function restores the real shell).
using ShellExecuteHook =
    std::function<HINSTANCE(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show)>;
void SetShellExecuteHook(ShellExecuteHook hook);
// shell/: replaces the blocking of Sleep (an empty function restores it).
void SetSleepHook(std::function<void(DWORD ms)> hook);
// shell/: the path GetModuleFileNameA reports (null restores the real one).
void SetModuleFileName(const char* path);
// shell/: replaces WinHelpA (an empty function restores it).
using WinHelpHook = std::function<BOOL(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data)>;
void SetWinHelpHook(WinHelpHook hook);
// shell/: waits up to timeoutMs for the programs ShellExecuteA and WinHelpA started to end,
// reaps them, and returns how many still run (0 at once with timeoutMs 0 when all ended).
int WaitShellChildren(int timeoutMs);

// user/: called by MessageBoxA instead of showing a box (an empty function restores the box).
using MessageBoxHook = std::function<int(HWND owner, LPCSTR text, LPCSTR caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform_test
