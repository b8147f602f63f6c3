// Test seams of the framework: counts of the temporary objects that FromHandle makes.
#pragma once

#include "Win32.h"

namespace framework_test {

int TempWindowObjects();
// True when FromHandle made a temporary object for the window that is still kept.
bool HasTempWindowObject(HWND hWnd);
int TempDCObjects();
int TempGdiObjects();
// Deletes every temporary object, as the idle time of the message loop does.
void DeleteTempMaps();

}  // namespace framework_test
