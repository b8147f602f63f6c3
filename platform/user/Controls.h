// The standard controls of user/ (Button, Static, the dialog class and the tooltip). The
// window manager calls RegisterControlClasses once, before it looks up a class for the
// first time; the dialog manager and the controls implement it.
#pragma once

// Registers the window classes of the standard controls; registering again is harmless.
void RegisterControlClasses();
