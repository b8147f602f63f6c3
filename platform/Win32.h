// The Win32 interface the system's code is written against. On Windows it is the system's own
// (its headers; USER32, GDI32, SHELL32 and KERNEL32 do the work); on Linux it is ours
// (Win32Linux.h, implemented by the rooms below platform/). Only this header chooses.
#pragma once

#if defined(_WIN32)
#include "windows/SystemApi.h"
#else
#include "Win32Linux.h"
#endif
