// What the SDL display tells and asks an X11 desktop directly, where SDL has no call for it:
// the caption's boxes (the window manager's Motif hints), where a window's client area goes
// (static gravity), the frame's extents, and the stacking of the program's windows.
#pragma once

#include <string>
#include <vector>

#include "display/Display.h"

// Xlib's types without its macros, which clash with ordinary names (None, Display, ...).
struct _XDisplay;
union _XEvent;

namespace display {
namespace x11 {

using XWindow = unsigned long;
using XAtom = unsigned long;

// SDL wakes its own waits by sending an event to a window of ours through a second
// connection; the window may be gone by the time the server reads it, and the client
// library's default answer to that error is to end the process at its next read (often
// only when the connection closes at exit). This handler lets exactly that error pass and
// hands every other one to the handler it replaces. Called once, before SDL's video starts:
// SDL puts back the handler it found when it ends, and closes that connection only then.
void IgnoreLostWakeups();

// The server's resource database (the desktop puts Xft.dpi there), read through a short
// connection of its own to the display that DISPLAY names; empty when there is none. For
// what must be known before the program's first window, which brings SDL's connection.
std::string ServerResources();

class Desktop {
 public:
  // Interns the atoms and watches the root window's properties. A server with no window
  // manager leaves Managed() false; everything here then does what a bare server does.
  explicit Desktop(_XDisplay* dpy);

  _XDisplay* Connection() const { return dpy_; }
  // A window manager runs (it names itself through _NET_SUPPORTING_WM_CHECK).
  bool Managed() const { return managed_; }

  // Before the window is first shown: the caption's boxes and functions as the options say,
  // and static gravity, so that a position given is the client area's.
  void PrepareWindow(XWindow w, const WindowOptions& options);
  // Asks the window manager for the frame it will put around the window, before it is shown,
  // and waits a short while for the answer. Returns what the window says now.
  FrameExtents RequestFrameExtents(XWindow w);
  FrameExtents ReadFrameExtents(XWindow w);
  // Moves the client area to (x, y) on the screen.
  void MoveClient(XWindow w, int x, int y);

  // The desktop's stacking of the given windows, top first: those of `windows` that it
  // stacks, in its order. Empty without a window manager.
  std::vector<XWindow> Stacking(const std::vector<XWindow>& windows);

  // What a raw event means to the display.
  enum class Change { Nothing, Stacking, Frame };
  Change Classify(const _XEvent& e) const;

 private:
  // The frame's extents the window manager put on the window; false while there are none.
  bool TryFrameExtents(XWindow w, FrameExtents* f);
  bool ReadCardinals(XWindow w, XAtom property, std::vector<long>& out, XAtom type);

  _XDisplay* dpy_;
  XWindow root_;
  bool managed_ = false;
  bool requestExtents_ = false;
  XAtom motifHints_, frameExtents_, requestFrameExtents_, clientListStacking_, supportingCheck_, supported_;
};

}  // namespace x11
}  // namespace display
