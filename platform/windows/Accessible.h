// What screen readers are told on Windows: each dialog of the program and each of its controls
// answer WM_GETOBJECT for their client object with an IAccessible of the program's own
// (windows/AccessibleObject.h), made from the shared model (access/Accessible.h) whenever a
// reader asks.
#pragma once

#include "Win32.h"

namespace a11y {

// Called once on the program's thread, before its first window. Without the system's
// accessibility runtime, or when any step fails, it leaves nothing behind and the program
// runs as it would without it: the system's own objects answer the readers.
void StartAccessibility();

}  // namespace a11y
