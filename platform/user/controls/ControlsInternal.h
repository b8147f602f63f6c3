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

// Sends WM_CTLCOLORBTN or WM_CTLCOLORSTATIC for `control` to its parent and returns the
// brush to paint with: the parent's answer, or the default handling's when it gives none.
HBRUSH ControlBrush(HWND control, UINT ctlColorMessage, HDC hdc);

// True when the brush paints nothing (the stock hollow brush).
bool IsHollow(HBRUSH brush);

}  // namespace controls
