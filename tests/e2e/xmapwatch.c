/* Counts the windows the X server maps on the root for a while: one line "map WINDOW" per
 * map of a managed top-level window (override-redirect ones, such as tooltips, are left out).
 * Prints "ready" once it watches. Usage: xmapwatch MILLISECONDS */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>

static long NowMs(void) {
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: xmapwatch MILLISECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xmapwatch: no display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  long end = NowMs() + atol(argv[1]);
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  while (NowMs() < end) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) printf("map 0x%lx\n", e.xmap.window);
      if (e.type == UnmapNotify) printf("unmap 0x%lx\n", e.xunmap.window);
      fflush(stdout);
    }
    poll(&fd, 1, 20);
  }
  XCloseDisplay(display);
  return 0;
}
