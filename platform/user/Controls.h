// The standard control classes ("Button", "Static", "#32770", TOOLTIPS_CLASSA). The window
// manager calls RegisterControlClasses once, before it looks up a class for the first time;
// the dialog manager and the controls implement it.
#pragma once

void RegisterControlClasses();
