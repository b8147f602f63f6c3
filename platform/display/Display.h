// The display: top-level surfaces on a screen, and the input that arrives on them. It knows
// neither windows nor messages. Two backends: sdl/ (a real desktop window per surface) and
// headless/ (the same surfaces in memory, scripted input, PNG files out, a test clock).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace display {

// One top-level window's pixels: 32-bit 0x00RRGGBB words, rows top-down, stride in pixels.
struct Surface {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A small ARGB picture (0xAARRGGBB, straight alpha) for cursors and window icons.
struct Image {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint32_t> argb;
};

enum class SystemCursor { Arrow, Wait, Hand, IBeam };

enum class EventType { None, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Close, Exposed, FocusGained, FocusLost, Minimized, Restored, Quit,
                       Moved, Restacked, FrameChanged };

// Mouse events go to the window the display delivered them to: the one under the pointer, or
// while a button is held the one it was pressed on. A MouseMove with window 0 tells that the
// pointer left all of the program's windows (it is somewhere else on the screen, maybe over
// another program's window); no further moves come until it is back or a button is pressed.
// Restacked: the desktop changed the stacking of the windows (Stacking() tells the order).
// FrameChanged: the desktop's frame around the window changed (GetFrameExtents).
struct Event {
  EventType type = EventType::None;
  int window = 0;      // display window id the event belongs to (0: none)
  int x = 0, y = 0;    // pointer position in screen coordinates; for Moved the window's new
                       // position (the desktop moved it: the user dragged its caption)
  int button = 0;      // 1 left, 2 right, 3 middle
  int clicks = 1;      // 2 for the second press of a double click
  int vk = 0;          // virtual-key code of the platform (VK_RETURN, 'A', ...)
  unsigned mods = 0;   // kModShift | kModCtrl | kModAlt
  uint64_t timeMs = 0; // on the display's clock
};
constexpr unsigned kModShift = 1, kModCtrl = 2, kModAlt = 4;

struct WindowOptions {
  bool decorated = true;  // caption and border drawn by the desktop
  bool popup = false;     // tooltip-like: no decoration, no task bar entry, no focus on show
  bool taskbar = true;
  // What the caption offers (decorated windows): the desktop is told, and shows no more.
  bool closeBox = true;
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool resizable = false;  // the user may drag the border
};

// The desktop's frame around a decorated window's client area, in screen pixels.
struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // A window of w x h pixels of client area at screen position (x, y); returns its id (> 0), 0 on failure.
  virtual int CreateWindow(int x, int y, int w, int h, const std::string& title, const WindowOptions& options) = 0;
  virtual void DestroyWindow(int id) = 0;
  // The window's pixels; null for an unknown id. Valid until the next MoveResize or DestroyWindow.
  virtual Surface* GetSurface(int id) = 0;
  virtual void MoveResize(int id, int x, int y, int w, int h) = 0;
  virtual void Show(int id, bool show) = 0;
  virtual void Raise(int id) = 0;
  virtual void Minimize(int id) = 0;
  // Copies the damaged rectangles (x, y, w, h in surface pixels) to the screen.
  virtual void Present(int id, const int* rects, int count) = 0;
  virtual void SetTitle(int id, const std::string& title) = 0;
  virtual void SetIcon(int id, const Image& icon) = 0;
  // null image: the system cursor given.
  virtual void SetCursor(const Image* image, SystemCursor system) = 0;
  // The program's capture. It takes no pointer grab from other programs: only while a mouse
  // button is held (from a press in the program) do the moves outside come to the program.
  virtual void CaptureMouse(bool on) = 0;
  // The frame the desktop draws around the window (all 0 when it draws none, or is unknown).
  virtual FrameExtents GetFrameExtents(int id) = 0;
  // The program's shown windows as the desktop stacks them, top first; empty when the display
  // keeps no stacking apart from the order of Raise and Show calls.
  virtual std::vector<int> Stacking() = 0;
  virtual void GetScreenSize(int& w, int& h) = 0;
  virtual void GetWorkArea(int& x, int& y, int& w, int& h) = 0;
  virtual void GetPointer(int& x, int& y) = 0;
  // The program's density in dots per inch (96 at 100 %): the desktop's, read once when the
  // display is made (the headless display starts at 96). Every size the program lays out and
  // draws follows it; the display shows the program's pixels one to one.
  virtual int Dpi() = 0;
  // Another density for what comes next (the dialog manager lowers it when the program's
  // window would not fit the screen at the desktop's); 96 to density::kMaxDpi.
  virtual void SetDpi(int dpi) = 0;
  virtual void WarpPointer(int x, int y) = 0;
  // Waits for the next event until deadlineMs on NowMs()'s clock (deadlineMs < 0: no deadline).
  // Returns false when the deadline came first.
  virtual bool WaitEvent(Event& event, int64_t deadlineMs) = 0;
  // Makes a WaitEvent in progress (or the next one) return at once with EventType::None.
  virtual void Wake() = 0;
  virtual uint64_t NowMs() = 0;
  // Really blocks for the given time (Sleep); input made meanwhile stays queued.
  virtual void SleepMs(uint32_t ms) = 0;
  virtual bool IsHeadless() const = 0;
};

// The display of the process, chosen once: the headless one when UseHeadless() was called
// first (tests, the snapshot tool) or the environment says WELCOME_HEADLESS=1; otherwise SDL.
// Returns null when no display can be reached.
Display* Current();
// Asks for the headless display. A headless display of that size already in use is kept;
// any other display is dropped and the next Current() makes the headless one.
void UseHeadless(int screenWidth = 1024, int screenHeight = 768);
// Drops the current display (tests reset between cases); the next Current() chooses again,
// headless still when it was asked for.
void Reset();
// Why the last choice found no display (SDL's message), empty otherwise.
std::string LastError();

}  // namespace display
