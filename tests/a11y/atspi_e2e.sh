#!/usr/bin/env bash
# The menu as a screen reader finds it: a private Xvfb and a private session bus, the
# desktop's accessibility turned on as a desktop's settings do (org.a11y.Status.IsEnabled,
# which starts at-spi2-core's bus launcher), the staged menu started, and a client of the
# accessibility bus (atspi_client.py, libatspi through pyatspi) that reads the tree, follows
# Tab's focus events and takes the default actions, whose effects are checked here. With a
# density (144, 192: a desktop at 150 % or 200 %, Xft.dpi), the menu is laid out and drawn at
# it, and the extents a reader gets are the screen's pixels of that layout.
#   atspi_e2e.sh BUILD_DIR [DPI]
set -uo pipefail
# The session is the test's own: the bus launcher puts the accessibility bus's socket in a
# runtime folder of the test's (in ~/.cache otherwise, one path for every session without a
# display, where two runs at once took each other's bus), and keeps the setting in memory
# (the desktop's settings store would turn accessibility on for the user's own desktop).
if [ -z "${WELCOME_IN_PRIVATE_BUS:-}" ]; then
  runtime=$(mktemp -d /tmp/welcome-a11y-run.XXXXXX)
  WELCOME_IN_PRIVATE_BUS=1 XDG_RUNTIME_DIR="$runtime" GSETTINGS_BACKEND=memory dbus-run-session -- bash "$0" "$@"
  status=$?
  rm -rf "$runtime"
  exit $status
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/welcome-a11y.XXXXXX)
source "$here/../e2e/common.sh"
xvfb_pid=
menu_pid=
cleanup() {
  [ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

dpi=${2:-96}
if [ "$dpi" != 96 ]; then
  start_xvfb 2560x1600x24
  echo "Xft.dpi: $dpi" | xrdb -merge
else
  start_xvfb 1024x768x24
fi
stage_cd
unset WELCOME_HEADLESS WELCOME_SCALE GDK_SCALE

# The desktop turns accessibility on: the bus launcher, started by the session bus for this
# call, keeps the setting and gives the accessibility bus's address to whoever asks.
# The dense runs turn it on as a screen reader does when it starts (ScreenReaderEnabled).
setting=IsEnabled
[ "$dpi" != 96 ] && setting=ScreenReaderEnabled
/usr/bin/python3 - "$setting" <<'EOS'
import sys
import dbus
bus = dbus.SessionBus()
launcher = bus.get_object("org.a11y.Bus", "/org/a11y/bus")
launcher.Set("org.a11y.Status", sys.argv[1], True, dbus_interface="org.freedesktop.DBus.Properties")
EOS
check "the desktop's accessibility is on ($setting)" test $? = 0

(cd "$work" && exec "$work/cd/welcome" 2> "$work/stderr") &
menu_pid=$!
if ! find_window "$menu_pid"; then
  fail "the menu shows its window (it said: $(cat "$work/stderr"))"
  exit 1
fi
check "the menu has the keyboard" wait_for_focus "$window"
client_rect "$window"
read_layout "$dpi"  # control rectangles in client pixels at the density; "Close" is IDCANCEL, 2
check "the window is the dialog's size at $dpi dpi (${win_w}x${win_h})" test "$win_w" = "$client_w" -a "$win_h" = "$client_h"

/usr/bin/python3 "$here/atspi_client.py" $((win_x + left[2])) $((win_y + top[2])) "${width[2]}" "${height[2]}"
client_failures=$?
check "the reader's checks pass ($client_failures failed)" test "$client_failures" = 0

check "the link's action hands the address to the desktop's opener" \
  wait_for_line "$work/opener.log" "http://www.quillmoor.example"
check "the Quillmoor button's action starts its installer in its folder" \
  wait_for_line "$work/standin.log" "$work/cd/Quillmoor"
check "the menu said nothing on its error stream" test ! -s "$work/stderr"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
