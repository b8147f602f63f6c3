// Seeing a program's first painted frame on the X server, shared by the start-up benchmarks:
// the first top-level window mapped after the watch began, then its pixels read back each time
// the server reports drawing into it (the damage extension) until they are no longer of one
// colour. The caller selects SubstructureNotifyMask on the root window and has agreed the
// damage extension's version.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>

namespace firstpaint {

using Clock = std::chrono::steady_clock;

// Waits until the connection has something to read or the deadline passes.
inline bool WaitForEvents(Display* display, Clock::time_point deadline) {
  if (XPending(display)) return true;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  return poll(&fd, 1, static_cast<int>(left) + 1) > 0;
}

// The first top-level window mapped after the watch began.
inline Window NextMapped(Display* display, Clock::time_point deadline) {
  while (WaitForEvents(display, deadline)) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) return e.xmap.window;
    }
  }
  return 0;
}

inline bool Painted(Display* display, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  for (int y = 0; y < a.height && !varied; y += 3)
    for (int x = 0; x < a.width && !varied; x += 3) varied = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return varied;
}

// Waits for the window's first painted frame. The server reports each drawing into the
// window, and the pixels are read back only then: polling them would keep the
// single-threaded server busy copying the whole window while the program waits on it. What
// was drawn before the report was asked for is seen by the first look.
inline bool WaitPainted(Display* display, int damageEvent, Window w, Clock::time_point deadline) {
  Damage damage = XDamageCreate(display, w, XDamageReportNonEmpty);
  bool painted = Painted(display, w);
  while (!painted && WaitForEvents(display, deadline)) {
    bool drawn = false;
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == damageEvent + XDamageNotify) drawn = true;
    }
    if (drawn) {
      XDamageSubtract(display, damage, 0, 0);
      painted = Painted(display, w);
    }
  }
  // Gone before the program is ended: the server frees it with the window.
  XDamageDestroy(display, damage);
  XSync(display, False);
  return painted;
}

}  // namespace firstpaint
