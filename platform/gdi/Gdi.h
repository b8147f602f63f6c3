// The door of gdi/ for the rest of the platform (user/, resources/): device contexts on
// display surfaces, system cursors and icons, and the pixels of an icon. Drawing itself goes
// through the Win32 functions of Win32.h.
#pragma once

#include "Win32.h"
#include "display/Display.h"

namespace gdi {

// A device context drawing on `surface` with its logical (0, 0) at (originX, originY) of the
// surface, clipped to the union of `clipRects` (surface coordinates, right/bottom exclusive;
// a null list means the whole surface, an empty one nothing).
// Selected objects start as the stock white brush, black pen and system font. Freed by
// DeleteDC. Returns null when the object table is full or an allocation fails.
HDC CreateSurfaceDC(display::Surface* surface, int originX, int originY, const RECT* clipRects,
                    int clipCount);
// Points an existing surface DC at a new surface, origin and clip (the window moved, the
// surface was re-created, or a paint narrowed the clip). Attributes, selected objects and
// clip rectangles set through the DC (IntersectClipRect, ExcludeClipRect) stay, and move
// with the origin.
BOOL RetargetSurfaceDC(HDC hdc, display::Surface* surface, int originX, int originY, const RECT* clipRects,
                       int clipCount);
// A DC of the whole screen (GetDC(NULL)): its drawing goes nowhere, but it answers
// GetDeviceCaps, text metrics and GetDIBits like any other DC.
HDC CreateScreenDC();
// The surface a DC draws on, and its origin; false for memory and screen DCs.
bool SurfaceOf(HDC hdc, display::Surface** surface, POINT* origin);

// The platform's own cursors (IDC_ARROW, IDC_WAIT, IDC_HAND, IDC_IBEAM) and icons
// (IDI_APPLICATION, IDI_ERROR, ...): shared handles that DestroyCursor/DestroyIcon leave alone.
HCURSOR SystemCursor(LPCSTR idc);
HICON SystemIcon(LPCSTR idi);
// True when the handle is one of the system cursors; `which` tells which one.
bool IsSystemCursor(HCURSOR cursor, display::SystemCursor* which);
// The icon or cursor as a straight-alpha ARGB picture with its hot spot.
bool IconImage(HICON icon, display::Image* out);
// True while the handle names a live icon or cursor.
bool IsIcon(HICON icon);

// The program's density in dots per inch (the display's; 96 without one): LOGPIXELSX and
// LOGPIXELSY of every DC, the stock fonts' sizes and the system icons' follow it.
int ScreenDpi();

// Live objects of one kind (OBJ_PEN, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_BITMAP, or
// kObjIcon for icons and cursors); stock and system objects are not counted. 0: all kinds.
constexpr DWORD kObjIcon = 100;
int LiveObjects(DWORD type);

}  // namespace gdi
