/* Another program's window for the end-to-end test: a plain X window at a given place that
 * ends with status 0 at the first button press it gets (and says so), or with 1 after the
 * given number of seconds. Usage: xclickme X Y WIDTH HEIGHT SECONDS
 * With --grab alone it only tries to grab the pointer, as a program that drags would, and
 * ends with 0 when it got it, 1 when another client holds it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int TryGrab(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  if (status == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XCloseDisplay(display);
  printf("%s\n", status == GrabSuccess ? "grabbed" : "refused");
  return status == GrabSuccess ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--grab") == 0) return TryGrab();
  if (argc != 6) {
    fprintf(stderr, "usage: xclickme X Y WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]), seconds = atoi(argv[5]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xclickme: no display\n");
    return 2;
  }
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, 0, 0,
                                      0x336699);
  XSizeHints hints = {0};
  hints.flags = USPosition | USSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = w;
  hints.height = h;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display, window, &hints);
  XStoreName(display, window, "xclickme");
  XSelectInput(display, window, ButtonPressMask);
  XMapRaised(display, window);
  XFlush(display);
  time_t end = time(NULL) + seconds;
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  while (time(NULL) < end) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == ButtonPress) {
        printf("clicked\n");
        XCloseDisplay(display);
        return 0;
      }
    }
    poll(&fd, 1, 100);
  }
  XCloseDisplay(display);
  return 1;
}
