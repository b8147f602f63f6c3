// Test seams of the framework: counts of the temporary objects that FromHandle makes and of
// the GDI handles its objects hold.
#pragma once

#include "Win32.h"

namespace framework_test {

int TempWindowObjects();
// True when FromHandle made a temporary object for the window that is still kept.
bool HasTempWindowObject(HWND hWnd);
int TempDCObjects();
int TempGdiObjects();
// The platform's GDI handles held now by CGdiObject objects: one from Attach, a Create
// function or FromHandle (a temporary object, while it lives) until Detach, DeleteObject or
// the object's end.
int LiveGdiObjectWrappers();
// Deletes every temporary object, as the idle time of the message loop does.
void DeleteTempMaps();

}  // namespace framework_test
