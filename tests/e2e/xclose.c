/* Asks an X window to close as its caption's close box would: a WM_DELETE_WINDOW message.
 * With --wm the window manager is asked instead (_NET_CLOSE_WINDOW), and it tells the window
 * as it does when its close box is clicked. Usage: xclose [--wm] WINDOW-ID */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  int viaManager = argc == 3 && strcmp(argv[1], "--wm") == 0;
  if (argc != 2 && !viaManager) {
    fprintf(stderr, "usage: xclose [--wm] WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xclose: no display\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[argc - 1], NULL, 0);
  XEvent event;
  memset(&event, 0, sizeof(event));
  if (viaManager) {
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; /* a pager or tool, as the user's own request */
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
  }
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
