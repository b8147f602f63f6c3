// The window procedures of the standard controls and their class names.
#pragma once

#include "Win32.h"

namespace controls {

constexpr const char* kButtonClass = "Button";
constexpr const char* kStaticClass = "Static";
constexpr const char* kDialogClass = "#32770";

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The window manager frees a window: the control's record goes (and the icon a static loaded
// from its title). Their procedures do the same on WM_NCDESTROY; this also covers a window
// whose procedure was replaced, or that a template made a dialog of. Send no messages.
void StaticGone(HWND hWnd) noexcept;
void ButtonGone(HWND hWnd) noexcept;

// Sends WM_CTLCOLORBTN or WM_CTLCOLORSTATIC for `control` to its parent and returns the
// brush to paint with: the parent's answer, or the default handling's when it gives none.
HBRUSH ControlBrush(HWND control, UINT ctlColorMessage, HDC hdc);

// True when the brush paints nothing (the stock hollow brush).
bool IsHollow(HBRUSH brush);

}  // namespace controls
