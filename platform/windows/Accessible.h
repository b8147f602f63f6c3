// What screen readers are told on Windows: the controls of the program's dialogs carry the
// system's accessibility annotations (Dynamic Annotation), answered from a11y::Describe*
// whenever a reader asks.
#pragma once

namespace a11y {

// Called once on the program's thread, before its first window. Without the system's
// accessibility runtime, or when any step fails, it leaves nothing behind and the program
// runs as it would without it.
void StartAnnotations();

}  // namespace a11y
