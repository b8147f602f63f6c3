// The headless display's own door, for tests and the snapshot tool: scripted input, a test
// clock and PNG output. Input is queued like a real display's; it is read by the message
// loop when it waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/Display.h"

namespace headless {

// The headless display in use, or null when the current display is not headless.
display::Display* Get();

// Input, in screen coordinates. Each call queues events; the pointer position moves at once.
// Mouse events go to the window under the pointer (while a button is held, to the window it
// was pressed on; while the mouse is captured, to the capturing window); with no window
// there they are not queued. A press on a window that is not a popup raises and focuses it
// first (FocusLost / FocusGained are queued before the press). Keys go to the focused window
// and are dropped while another application is in front. Showing a window that is not a
// popup focuses it, as the desktop does; hiding, minimising or destroying the focused window
// passes the focus to the topmost remaining one.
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
int FocusedWindow();                  // 0: none of ours
void RestoreWindow(int windowId);     // the task bar button of a minimised window
// The desktop raises a window by itself (the user clicked it, or picked it from a task bar):
// the stacking changes and a Restacked event is queued.
void RaiseByDesktop(int windowId);
// The pointer moves to (x, y) onto another program's window that lies over ours there: the
// display tells the leave (a move with window 0) though the point is inside one of ours.
void MouseMoveOntoOtherProgram(int x, int y);
// The frame the desktop draws around decorated windows, as it reports it (all 0 at first).
void SetFrameExtents(int left, int top, int right, int bottom);

// The test clock. Time only moves when asked, or when the loop waits with a deadline and no
// input is queued: then the clock jumps to the deadline at once, so timers fire without delay.
uint64_t Now();
void Advance(uint64_t ms);

// The clock starts at 0. SleepMs advances it by the time asked, leaving input queued.
// Called each time the loop would block with no input queued and no deadline (or before a
// jump of the clock). It may queue input; returning false means "nothing more to do", and the
// wait returns a Quit event so that a test never hangs (with a deadline too). With no handler
// a wait with no deadline returns Quit at once; and a loop that only jumps from deadline to
// deadline for ten minutes of test time with no input gets Quit as well.
// Wake() makes the next wait return an event of type None.
void SetIdleHandler(std::function<bool()> handler);
// Events queued and not yet read.
size_t QueuedEvents();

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
// The custom cursor last set; false when a system cursor is up.
bool CursorImage(display::Image* image);
// The window's icon as last set; false when none was.
bool WindowIcon(int windowId, display::Image* icon);
bool IsMinimized(int windowId);
bool MouseCaptured();
// The program's density in dots per inch (96 until asked; 96 to 480): what GetDeviceCaps,
// the fonts, the dialog units and the metrics follow from then on, as on a desktop set so.
void SetDpi(int dpi);
// The composed screen's pixel, 0x00RRGGBB; 0 outside.
uint32_t ScreenPixelAt(int x, int y);
// How many times Present was called for the window.
int PresentCount(int windowId);

}  // namespace headless
