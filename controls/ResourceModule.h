// The module whose resources the controls load: the program's own.
#pragma once

#include "Framework.h"

namespace controls {

inline HINSTANCE ResourceModule() { return ::GetModuleHandleA(NULL); }

}  // namespace controls
