// The X11 desktop's conventions that SDL leaves out (ICCCM, EWMH and the Motif hints that
// window managers read for the caption's boxes).
#include "display/sdl/X11Desktop.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace display {
namespace x11 {
namespace {

// Motif window manager hints: which fields count, the functions offered, the decorations.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
               kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
               kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

// How long a window manager may take to say which frame it will draw.
constexpr auto kFrameAnswerWait = std::chrono::milliseconds(200);

// Requests about windows that may be gone by the time the server reads them fail quietly:
// the client library's default answer to an error is to end the process.
class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* dpy) : dpy_(dpy) {
    XSync(dpy_, False);
    previous_ = XSetErrorHandler(&Ignore);
  }
  ~ErrorTrap() {
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  static int Ignore(::Display*, XErrorEvent*) { return 0; }
  ::Display* dpy_;
  XErrorHandler previous_;
};

XErrorHandler& PreviousHandler() {
  static XErrorHandler previous = nullptr;
  return previous;
}

int LostWakeupHandler(::Display* dpy, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  XErrorHandler previous = PreviousHandler();
  return previous ? previous(dpy, e) : 0;
}

}  // namespace

void IgnoreLostWakeups() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  PreviousHandler() = XSetErrorHandler(&LostWakeupHandler);
}

std::string ServerResources() {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return std::string();
  const char* text = XResourceManagerString(dpy);
  std::string resources = text ? text : "";
  XCloseDisplay(dpy);
  return resources;
}

Desktop::Desktop(_XDisplay* dpy) : dpy_(dpy), root_(DefaultRootWindow(dpy)) {
  // One round trip for all of them.
  char* names[] = {const_cast<char*>("_MOTIF_WM_HINTS"), const_cast<char*>("_NET_FRAME_EXTENTS"),
                   const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"), const_cast<char*>("_NET_CLIENT_LIST_STACKING"),
                   const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_SUPPORTED")};
  Atom atoms[6] = {};
  XInternAtoms(dpy_, names, 6, False, atoms);
  motifHints_ = atoms[0];
  frameExtents_ = atoms[1];
  requestFrameExtents_ = atoms[2];
  clientListStacking_ = atoms[3];
  supportingCheck_ = atoms[4];
  supported_ = atoms[5];

  // A window manager that follows the conventions names a window of its own on the root, and
  // that window names itself.
  std::vector<long> check, self;
  if (ReadCardinals(root_, supportingCheck_, check, XA_WINDOW) && !check.empty()) {
    ErrorTrap trap(dpy_);
    managed_ = ReadCardinals(static_cast<::Window>(check[0]), supportingCheck_, self, XA_WINDOW) && !self.empty() &&
               self[0] == check[0];
  }
  std::vector<long> supported;
  if (managed_ && ReadCardinals(root_, supported_, supported, XA_ATOM))
    requestExtents_ = std::find(supported.begin(), supported.end(), static_cast<long>(requestFrameExtents_)) !=
                      supported.end();

  // The stacking list lives on the root window; its changes come as property events.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(dpy_, root_, &attributes))
    XSelectInput(dpy_, root_, attributes.your_event_mask | PropertyChangeMask);
}

bool Desktop::ReadCardinals(XWindow w, XAtom property, std::vector<long>& out, XAtom type) {
  out.clear();
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy_, w, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data) !=
      Success) {
    return false;
  }
  bool ok = actualType == type && format == 32 && data;
  if (ok) {
    // Format 32 properties come as an array of long, whatever the width of long.
    const long* values = reinterpret_cast<const long*>(data);
    out.assign(values, values + count);
  }
  if (data) XFree(data);
  return ok;
}

void Desktop::PrepareWindow(::Window w, const WindowOptions& options) {
  if (options.decorated && !options.popup) {
    long functions = kMwmFuncMove, decorations = kMwmDecorBorder | kMwmDecorTitle;
    if (options.closeBox) {
      functions |= kMwmFuncClose;
      decorations |= kMwmDecorMenu;
    }
    if (options.minimizeBox) {
      functions |= kMwmFuncMinimize;
      decorations |= kMwmDecorMinimize;
    }
    if (options.maximizeBox) {
      functions |= kMwmFuncMaximize;
      decorations |= kMwmDecorMaximize;
    }
    if (options.resizable) {
      functions |= kMwmFuncResize;
      decorations |= kMwmDecorResizeH;
    }
    long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    XChangeProperty(dpy_, w, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                    5);
  }
  XSizeHints* hints = XAllocSizeHints();
  if (hints) {
    long supplied = 0;
    if (!XGetWMNormalHints(dpy_, w, hints, &supplied)) hints->flags = 0;
    hints->flags |= PWinGravity;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(dpy_, w, hints);
    XFree(hints);
  }
  XFlush(dpy_);
}

bool Desktop::TryFrameExtents(XWindow w, FrameExtents* f) {
  std::vector<long> v;
  ErrorTrap trap(dpy_);
  if (!ReadCardinals(w, frameExtents_, v, XA_CARDINAL) || v.size() < 4) return false;
  auto side = [](long value) { return static_cast<int>(std::clamp<long>(value, 0, 1024)); };
  *f = FrameExtents{side(v[0]), side(v[2]), side(v[1]), side(v[3])};  // left, right, top, bottom
  return true;
}

FrameExtents Desktop::ReadFrameExtents(::Window w) {
  FrameExtents f;
  TryFrameExtents(w, &f);
  return f;
}

FrameExtents Desktop::RequestFrameExtents(::Window w) {
  // Without a window manager nobody draws (or names) a frame.
  if (!managed_) return FrameExtents();
  if (!requestExtents_) return ReadFrameExtents(w);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = requestFrameExtents_;
  e.xclient.format = 32;
  XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(dpy_);
  auto until = std::chrono::steady_clock::now() + kFrameAnswerWait;
  FrameExtents f;
  while (!TryFrameExtents(w, &f) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return f;
}

void Desktop::MoveClient(::Window w, int x, int y) {
  XMoveWindow(dpy_, w, x, y);
  XFlush(dpy_);
}

std::vector<XWindow> Desktop::Stacking(const std::vector<XWindow>& windows) {
  std::vector<XWindow> out;
  std::vector<long> list;
  if (!managed_ || !ReadCardinals(root_, clientListStacking_, list, XA_WINDOW)) return out;
  // The list runs bottom to top.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    ::Window w = static_cast<::Window>(*it);
    if (std::find(windows.begin(), windows.end(), w) != windows.end()) out.push_back(w);
  }
  return out;
}

Desktop::Change Desktop::Classify(const _XEvent& e) const {
  if (e.type != PropertyNotify) return Change::Nothing;
  if (e.xproperty.window == root_ && e.xproperty.atom == clientListStacking_) return Change::Stacking;
  if (e.xproperty.atom == frameExtents_) return Change::Frame;
  return Change::Nothing;
}

}  // namespace x11
}  // namespace display
