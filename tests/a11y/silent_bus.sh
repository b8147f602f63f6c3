#!/usr/bin/env bash
# The menu where the desktop's buses do not answer: a session bus (and then an accessibility
# bus) that accepts the connection and never says a word. The bridge asks it from a thread of
# its own, after the first frame, with every call bounded: the window comes as soon as it does
# with no bus at all, the keyboard works while the question is open, and Escape ends the menu
# at once, without waiting for the call's bound (5 s).
#   silent_bus.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/welcome-silent.XXXXXX)
source "$here/../e2e/common.sh"
xvfb_pid=
menu_pid=
server_pid=
cleanup() {
  for pid in $menu_pid $server_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768x24
stage_cd
unset WELCOME_HEADLESS DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The silent bus: takes every connection, reads what comes, answers nothing; logs each
# connection and its end.
/usr/bin/python3 - "$work/silent" "$work/silent.log" <<'EOS' &
import os, selectors, socket, sys
path, log = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)
sel = selectors.DefaultSelector()
sel.register(server, selectors.EVENT_READ)
def note(text):
    with open(log, "a") as f:
        f.write(text + "\n")
while True:
    for key, _ in sel.select():
        if key.fileobj is server:
            conn, _ = server.accept()
            sel.register(conn, selectors.EVENT_READ)
            note("connected")
        elif not key.fileobj.recv(4096):
            sel.unregister(key.fileobj)
            key.fileobj.close()
            note("closed")
EOS
server_pid=$!
for _ in $(seq 50); do [ -S "$work/silent" ] && break; sleep 0.1; done
: > "$work/silent.log"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run_menu VAR=VALUE...: starts the menu with that environment; sets shown_ms (from the start
# to its window) and window.
run_menu() {
  local began
  began=$(now_ms)
  (cd "$work" && exec env "$@" "$work/cd/welcome" 2> "$work/stderr") &
  menu_pid=$!
  find_window "$menu_pid" || return 1
  shown_ms=$(($(now_ms) - began))
}

# close_menu: Escape once the menu has the keyboard; sets closed_ms (from the key to its end)
# and status.
close_menu() {
  local pressed
  wait_for_focus "$window" || return 1
  pressed=$(now_ms)
  xdotool key Escape
  wait_exit
  status=$?
  closed_ms=$(($(now_ms) - pressed))
}

# With no bus at all: the usual start.
check "the menu starts without a session bus" run_menu
usual_ms=$shown_ms
close_menu
check "Escape ends it with status 0" test "$status" = 0

for bus in DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS; do
  : > "$work/silent.log"
  check "the menu starts with a silent $bus" run_menu "$bus=unix:path=$work/silent"
  check "its window came within the usual time (${shown_ms} ms, ${usual_ms} ms without a bus)" \
    test "$shown_ms" -le $((usual_ms + 1000))
  check "it asked the silent bus" wait_for_line "$work/silent.log" connected
  # The keyboard, while the question is open: Tab moves the focus to the first button, whose
  # focus mark shows.
  client_rect "$window"
  read_layout
  bx=$((win_x + left[1000])); by=$((win_y + top[1000]))
  wait_for_focus "$window"
  xdotool key Tab
  sleep 0.3
  shot
  check "Tab shows the focus mark meanwhile" test "$(pixel $((bx + 1)) $((by + 1)))" = 000080
  check "the question is still open" test "$(grep -c closed "$work/silent.log")" = 0
  close_menu
  check "Escape ends it at once (${closed_ms} ms) with status 0" test "$status" = 0 -a "$closed_ms" -lt 1000
  check "it said nothing on its error stream" test ! -s "$work/stderr"
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
