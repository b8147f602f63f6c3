// Without the control room linked in, no control class is registered.
#include "user/Controls.h"

__attribute__((weak)) void RegisterControlClasses() {}
