// The standard controls of user/ (Button, Static, the dialog class and the tooltip).
#pragma once

// Registers the window classes of the standard controls; registering again is harmless.
void RegisterControlClasses();
