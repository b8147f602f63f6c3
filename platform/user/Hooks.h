// What other rooms of the platform hang on the window manager's message loop.
#pragma once

#include "Win32.h"

namespace user {

// Called each time the thread's message loop is about to wait for input, after it presented
// what was drawn (so first just after the first frame is on the screen). What the hook posts
// or draws is retrieved before the loop waits. It returns how long the loop may wait before
// it is called again, in ms: 0 when work is left (the loop comes back at once), -1 for as
// long as the input and the timers allow. Null removes it.
void SetBeforeWaitHook(int (*hook)());

}  // namespace user
