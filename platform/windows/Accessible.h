// What screen readers are told on Windows: the controls of the program's dialogs carry the
// system's accessibility annotations (Dynamic Annotation), answered from a11y::Describe*
// whenever a reader asks.
#pragma once

#include "Win32.h"

namespace a11y {

// Called once on the program's thread, before its first window. Without the system's
// accessibility runtime, or when any step fails, it leaves nothing behind and the program
// runs as it would without it.
void StartAnnotations();

// What the annotation server answers for a property (PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION,
// PROPID_ACC_ROLE) of the client object of a window of the program's thread: false, with
// `value` empty, when the model has nothing to say and the system's own answer stands. The
// caller owns the BSTR of a name or description (VariantClear). Needs StartAnnotations to have
// succeeded; throws std::bad_alloc when memory runs out.
bool AnnotationOf(HWND hwnd, const GUID& property, VARIANT* value);

}  // namespace a11y
