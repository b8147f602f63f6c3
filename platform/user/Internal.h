// The window manager's own state: the window and class tables, the queue, timers, hooks and
// the input state. Shared by the sources of user/ only; the rest of the platform goes through
// Win32.h.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Win32.h"
#include "display/Display.h"
#include "user/RectList.h"

namespace user {

struct WndClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<uint8_t> extra;
  int windows = 0;  // windows of this class alive
};

struct Window {
  HWND handle = nullptr;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::string text;
  HWND parent = nullptr;          // null for a top-level window
  HWND owner = nullptr;           // top-level windows only
  std::vector<HWND> children;     // top to bottom
  RECT rect{0, 0, 0, 0};          // in the parent's client area, or on the screen when top-level
  std::vector<uint8_t> extra;
  int displayId = 0;              // top-level windows only
  display::FrameExtents frame;    // top-level windows: the desktop's frame around the client area
  RectList update;                // client coordinates
  bool erasePending = false;
  bool eraseNotDone = false;      // an early erase (RDW_ERASENOW) found nobody to erase
  bool internalPaint = false;
  RectList damage;                // top-level windows: surface coordinates drawn since the last present
  HICON iconSmall = nullptr;
  HICON iconBig = nullptr;
  bool destroying = false;
  bool created = false;           // WM_CREATE went through
  WORD uiState = 0;               // UISF_ flags: the keyboard cues hidden in this window

  bool IsChild() const { return parent != nullptr; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
};

struct Hook {
  HHOOK handle = nullptr;
  HOOKPROC proc = nullptr;
  bool alive = true;
};

struct DcInfo {
  HWND hwnd = nullptr;      // null: the screen DC
  bool paint = false;       // from BeginPaint
  std::vector<RECT> clip;   // surface coordinates
};

struct Slot {
  uint32_t generation = 1;
  std::unique_ptr<Window> window;
};

struct State {
  std::vector<Slot> slots;
  std::vector<size_t> freeSlots;
  std::vector<HWND> topLevels;  // z-order, top first
  std::vector<std::unique_ptr<WndClass>> classes;
  ATOM nextAtom = 0xC000;
  bool controlClassesRegistered = false;

  std::deque<MSG> posted;
  std::deque<display::Event> raw;  // display events not yet turned into messages
  std::deque<MSG> input;           // input messages made from raw events
  bool quit = false;
  int quitCode = 0;
  bool waiting = false;  // inside Display::WaitEvent (its idle handler may post or invalidate)

  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 0x7F00;

  std::vector<Hook> hooks;  // newest first
  int hookCalls = 0;
  uintptr_t nextHook = 1;

  std::map<HDC, DcInfo> dcs;

  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  bool appActive = true;  // our program is in front

  DWORD lastMessagePos = 0;
  LONG lastMessageTime = 0;
  POINT pointer{0, 0};     // where the last mouse input was
  bool lastInputKeyboard = false;  // the last input event was a key (none yet counts as the mouse)
  bool pointerOutside = false;  // the display said the pointer left all of our windows
  HWND trackLeave = nullptr;    // the window that asked TrackMouseEvent for TME_LEAVE
  uint8_t keys[256] = {};  // bit 0x80 down, bit 0x01 toggled

  // Double clicks.
  HWND lastDownWindow = nullptr;
  int lastDownButton = 0;
  uint64_t lastDownTime = 0;
  POINT lastDownPos{0, 0};
  bool lastDownWasDouble = false;

  HCURSOR cursor = nullptr;
  bool cursorKnown = false;      // the arrow until someone sets another
  HCURSOR sentCursor = nullptr;  // what the display shows
  bool cursorSent = false;
  int cursorShowCount = 0;
};

State& S();

// Window coordinates and sizes stay within 16 bits, so that rectangle arithmetic never
// overflows whatever a caller passes.
constexpr int kMaxCoord = 32767;
inline int ClampCoord(int v) { return v < -kMaxCoord ? -kMaxCoord : (v > kMaxCoord ? kMaxCoord : v); }
inline int ClampSize(int v) { return v < 0 ? 0 : (v > kMaxCoord ? kMaxCoord : v); }

// The window behind a handle, or null for a stale, foreign or null handle (and the desktop).
Window* W(HWND h);
HWND Desktop();
bool IsDesktop(HWND h);
HWND RootOf(HWND h);  // the top-level window of h (h itself when top-level)
Window* NewWindow();  // null when the table is full
void FreeWindow(HWND h);
void SetError(DWORD code);
display::Display* Disp();
uint64_t NowMs();

// Classes (Class.cpp).
WndClass* FindClass(LPCSTR name);
void EnsureControlClasses();

// Windows (Window.cpp, Geometry.cpp).
POINT ClientOrigin(const Window* w);         // on the screen
RECT OuterRect(const Window* w);             // with the desktop's frame, in the parent or on the screen
void FrameChanged(HWND top);                 // the display reported a new frame
void Restacked();                            // the display reported a new stacking
POINT SurfaceOrigin(const Window* w);        // on the top-level surface
bool IsVisibleChain(const Window* w);
void InvalidateParentArea(Window* w, const RECT& rectInParent);
void RetargetDCs(HWND root);
void DestroyAll();
void SetWindowTextInternal(Window* w, const char* text);
void SetVisible(Window* w, bool on);
HWND HitTest(POINT screen, bool forInput, int* hitCode);
// Input's hit test: in the top-level window the display delivered the input to when the point
// lies in it (the desktop's stacking decides whose it is), else over all windows.
HWND HitTestOn(HWND top, POINT screen, int* hitCode);
void ActivateAfterLoss(HWND leaving);
void ZOrderTop(HWND hwnd);
void MovedByDesktop(HWND top, int x, int y);

// Painting (Paint.cpp).
display::Surface* SurfaceOf(Window* w);
RectList VisibleArea(Window* w);  // surface coordinates
void Invalidate(Window* w, const RECT* rect, UINT flags);
void InvalidateAll(Window* w, bool erase);
bool NeedsPaint(const Window* w);
HWND FindPaintWindow(HWND filter);
void PaintNow(HWND hwnd, bool children);
void PresentAll();
void AddDamage(Window* w, const RectList& surfaceRects);
// The same without throwing: when memory runs out the whole window is presented.
void AddDamageRects(Window* w, const std::vector<RECT>& surfaceRects);
void ReleaseDCsOf(HWND hwnd);

// Messages and timers (Message.cpp).
void PurgeMessagesOf(HWND hwnd);
void KillTimersOf(HWND hwnd);
bool MatchesWindowFilter(HWND msgWindow, HWND filter);
void PostFront(const MSG& m);
void WakeIfWaiting();
void TranslateRaw(const display::Event& ev);  // Input.cpp
HWND TopFromDisplay(int displayId);

// Focus, capture and activation (Focus.cpp).
void ForgetWindow(HWND hwnd, bool notify);
void SetActiveInternal(HWND hwnd, WPARAM how);
void AppActivate(bool active, HWND window);
void ApplyCursor(HCURSOR cursor, bool force);

// Hooks (State.cpp).
LRESULT CallHooks(int code, WPARAM wParam, LPARAM lParam);

}  // namespace user
