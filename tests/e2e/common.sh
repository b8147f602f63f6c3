# What the end-to-end scripts share; sourced by them (and by the medium's tests), after they set
# `work` (their folder) and, for the staging and the layout, `build` (the build folder).

failures=0
passes=0
pass() { passes=$((passes + 1)); echo "ok: $*"; }
fail() { failures=$((failures + 1)); echo "FAILED: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

# start_xvfb WxHxD: a private Xvfb on a display it picks itself; sets xvfb_pid and DISPLAY.
# It must not reset when its last client leaves (a menu that ended): a menu started meanwhile
# could not connect, and the resource database set with xrdb would be forgotten.
start_xvfb() {
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then echo "FAILED: Xvfb did not start"; exit 1; fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# A copy of the staged CD folder in $work/cd with native stand-ins (the medium's are Windows
# programs), the desktop's opener replaced by one that writes what it gets to
# $work/opener.log, and the stand-ins recording their starts in $work/standin.log.
stage_cd() {
  cp -a "$build/cd" "$work/cd"
  "$(dirname "${BASH_SOURCE[0]}")/../../tools/cd/native-standins.sh" "$work/cd"
  stub_opener
  export WELCOME_STANDIN_LOG="$work/standin.log"
  : > "$work/standin.log"
}

# The desktop's opener, first in PATH, replaced by one that writes what it gets to
# $work/opener.log (emptied here).
stub_opener() {
  mkdir -p "$work/bin"
  cat > "$work/bin/xdg-open" <<EOS
#!/bin/sh
printf '%s\n' "\$@" >> "$work/opener.log"
EOS
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
  : > "$work/opener.log"
}

# Control rectangles in client pixels, from the same program on the headless display: the
# arrays left, top, width and height by control id, and client_w, client_h.
declare -A left top width height
read_layout() {  # read_layout [DPI]: the layout at that density (96 when not given)
  while read -r id l t w h; do
    if [ "$id" = client ]; then client_w=$l; client_h=$t; continue; fi
    left[$id]=$l; top[$id]=$t; width[$id]=$w; height[$id]=$h
  done < <(WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" --dpi "${1:-96}" --layout)
}

# The program started last ($menu_pid): its exit status, or 124 when it does not end within
# 10 s (it is then ended).
wait_exit() {
  for _ in $(seq 100); do
    if ! kill -0 "$menu_pid" 2>/dev/null; then wait "$menu_pid"; local status=$?; menu_pid=; return $status; fi
    sleep 0.1
  done
  kill -KILL "$menu_pid" 2>/dev/null
  wait "$menu_pid" 2>/dev/null
  menu_pid=
  return 124
}

# find_window PID: sets window to the menu's window once that process shows it (10 s at most).
find_window() {
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$1" --name '^Welcome To Quillmoor$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

# window_rect WINDOW: "x y w h" of the window's client area on the screen (from xwininfo: under
# a reparenting window manager, xdotool's position is off by the frame).
window_rect() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /^ *Width/{w=$2} /^ *Height/{h=$2} END{print x, y, w, h}'
}

# client_rect WINDOW: sets win_x win_y win_w win_h to the window's client area on the screen.
client_rect() {
  read -r win_x win_y win_w win_h < <(window_rect "$1")
}

# wait_for_box: sets box to the failure box's window, another window captioned as the menu
# than $window (5 s at most; empty when none came).
wait_for_box() {
  box=
  for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -v "^$window\$" | head -n 1)
    [ -n "$box" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_for_focus() {  # wait_for_focus WINDOW: until the window has the keyboard
  for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}

wait_for_line() {  # wait_for_line FILE TEXT
  for _ in $(seq 80); do grep -qF -- "$2" "$1" && return 0; sleep 0.1; done
  return 1
}

shot() { import -window root "$work/screen.png" 2>/dev/null; }
# count_colour PATTERN: the pixels of the last shot in the rectangle lx, ly, lw, lh (set by the
# script) whose colour matches the pattern ('#0000FF').
count_colour() {
  convert "$work/screen.png" -crop "${lw}x${lh}+${lx}+${ly}" -depth 8 txt:- 2>/dev/null | grep -c "$1"
}
pixel() {  # pixel X Y of the last shot (screen coordinates) as RRGGBB
  convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}
