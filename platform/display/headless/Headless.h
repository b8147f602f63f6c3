// The headless display's own door, for tests and the snapshot tool: scripted input, a test
// clock and PNG output. Input is queued like a real display's; it is read by the message
// loop when it waits.
#pragma once

#include <functional>
#include <string>

#include "display/Display.h"

namespace headless {

// The headless display in use, or null when the current display is not headless.
display::Display* Get();

// Input, in screen coordinates. Each call queues events; the pointer position moves at once.
void MouseMove(int x, int y);
void MouseDown(int button = 1);
void MouseUp(int button = 1);
void Click(int x, int y);            // move, press, release
void DoubleClick(int x, int y);      // two clicks, the second with clicks = 2
void KeyDown(int vk, unsigned mods = 0);
void KeyUp(int vk, unsigned mods = 0);
void Key(int vk, unsigned mods = 0);  // down and up
void CloseBox(int windowId);          // the caption's close box of a display window
void SetFocusedWindow(int windowId);  // 0: another application is in front

// The test clock. Time only moves when asked, or when the loop waits with a deadline and no
// input is queued: then the clock jumps to the deadline at once, so timers fire without delay.
uint64_t Now();
void Advance(uint64_t ms);

// Called each time the loop would block with no input queued and no deadline (or before a
// jump of the clock). It may queue input; returning false means "nothing more to do", and the
// wait returns a Quit event so that a test never hangs.
void SetIdleHandler(std::function<bool()> handler);

// Pixels of a display window, 0x00RRGGBB; 0 outside.
uint32_t PixelAt(int windowId, int x, int y);
// Writes the window's surface (or the whole screen with windowId 0, windows composed in
// z-order over a desktop colour) as a PNG file. Returns false on an I/O error.
bool SavePng(int windowId, const std::string& path);
// Ids of the shown windows, bottom to top.
std::vector<int> Windows();
// Title, position and size of a display window.
std::string Title(int windowId);
void Geometry(int windowId, int& x, int& y, int& w, int& h);
// The cursor last set (null image means a system cursor, reported in `system`).
bool CursorIsSystem(display::SystemCursor* system);

}  // namespace headless
