// The module whose resources the controls load: the framework's resource module, which is
// the program's own (also before an application object has set it).
#pragma once

#include "Framework.h"

namespace controls {

inline HINSTANCE ResourceModule() {
  HINSTANCE module = AfxGetResourceHandle();
  return module != NULL ? module : ::GetModuleHandleA(NULL);
}

}  // namespace controls
