#!/usr/bin/env bash
# The real program from a copy of the staged CD folder, under Xvfb, driven by xdotool and
# checked through screenshots: the window, the hover and pressed frames, the link colours,
# the launches, the cursor, the failure box, the three ways to close, and the keyboard's
# focus mark and Enter. With "openbox" last,
# the same under that window manager, and what only a real desktop shows: one map at start,
# the frame centred in the work area, the caption's allowed actions, a fast leave onto another
# program, stacking changed by the window manager, closes through it, a failing opener.
#   menu_e2e.sh BUILD_DIR XCLOSE XCURSOR XCLICKME XMAPWATCH [openbox]
set -uo pipefail
build=$1
xclose=$2
xcursor=$3
xclickme=$4
xmapwatch=$5
wm=${6:-}
work=$(mktemp -d /tmp/welcome-e2e.XXXXXX)
source "$(dirname "$0")/common.sh"
xvfb_pid=
wm_pid=
menu_pid=

menus=()  # every menu started, so that none outlives the test

cleanup() {
  for pid in "${menus[@]}" $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in "${menus[@]}" $wm_pid $xvfb_pid; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT


# --- The screen and the program's surroundings --------------------------------------------
start_xvfb 1024x768x24
wm_pid=
if [ "$wm" = openbox ]; then
  # A private configuration directory: the window manager writes nothing of the user's. Under
  # load it may take seconds to take over the screen, or give up on a display that is still
  # coming up: it is started again then.
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  for attempt in 1 2 3; do
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable > "$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do managed && break; kill -0 "$wm_pid" 2>/dev/null || break; sleep 0.1; done
    managed && break
    kill "$wm_pid" 2>/dev/null
    sleep 1
  done
  if ! managed; then
    echo "FAILED: openbox did not start: $(cat "$work/openbox.log")"
    exit 1
  fi
fi

stage_cd
# The menu writes no file: a cache folder of its own shows it.
export XDG_CACHE_HOME="$work/xdg-cache"
mkdir -p "$XDG_CACHE_HOME"

read_layout

start_menu() {
  (cd "$work" && exec "$work/cd/welcome" 2> "$work/stderr") &
  menu_pid=$!
  menus+=("$menu_pid")
  if ! find_window "$menu_pid"; then
    echo "no menu window; the program said: $(cat "$work/stderr")"
    return 1
  fi
  sleep 0.5
  client_rect "$window"
}

centre() { echo $((win_x + left[$1] + width[$1] / 2)) $((win_y + top[$1] + height[$1] / 2)); }

# --- The window ---------------------------------------------------------------------------
# Every map of a top-level window while the menu starts: one, the menu's (no window rebuilt).
"$xmapwatch" 4000 > "$work/maps" &
mapwatch_pid=$!
for _ in $(seq 50); do grep -q ready "$work/maps" 2>/dev/null && break; sleep 0.1; done
check "the menu window appears" start_menu
wait "$mapwatch_pid"
maps=$(grep -c '^map' "$work/maps")
check "it is mapped once, not rebuilt ($maps maps)" test "$maps" = 1
check "it draws with the CPU: no OpenGL driver is loaded" \
  bash -c '[ -r "/proc/$1/maps" ] && ! grep -qiE "libGL|libEGL|mesa|_dri" "/proc/$1/maps"' _ "$menu_pid"
check "its client area is the dialog's ($client_w x $client_h)" test "$win_w" = "$client_w" -a "$win_h" = "$client_h"
if [ -z "$wm" ]; then
  dx=$((win_x - (1024 - win_w) / 2)); dy=$((win_y - (768 - win_h) / 2))
  check "it is centred on the screen (off by $dx, $dy)" test "${dx#-}" -le 1 -a "${dy#-}" -le 1
else
  # The frame, as the window manager reports it, centred in its work area.
  read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
  dx=$(( (win_x - fl) + (win_w + fl + fr) / 2 - (ax + aw / 2) )); dy=$(( (win_y - ft) + (win_h + ft + fb) / 2 - (ay + ah / 2) ))
  check "its frame ($fl $fr $ft $fb) is centred in the work area (off by $dx, $dy)" \
    test -n "$fl" -a "$ft" -gt 0 -a "${dx#-}" -le 2 -a "${dy#-}" -le 2
fi
if command -v xprop >/dev/null; then
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  min=$(echo "$hints" | sed -n 's/.*minimum size: \(.*\)/\1/p'); max=$(echo "$hints" | sed -n 's/.*maximum size: \(.*\)/\1/p')
  check "it is fixed in size ($min .. $max)" test -n "$min" -a "$min" = "$max"
fi

# --- The picture under the controls -------------------------------------------------------
# The same program on the headless display draws the same pixels: the window at rest equals
# the snapshot tool's picture of it, the background picture showing under every text.
rest_x=$((win_x + win_w / 2)); rest_y=$((win_y + win_h - 20))
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" "$work/snap" >/dev/null 2>&1
convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$work/client.png"
differ=$(compare -metric AE "$work/client.png" "$work/snap/menu.png" null: 2>&1)
check "the window at rest is the picture with the controls on it ($differ pixels differ from the headless one)" \
  test "$differ" = 0
arrow=$("$xcursor")
hand_cursor="32 32 5 1"  # the menu's hand: 32 x 32, hot spot 5,1
check "the pointer over the picture is not the hand ($arrow)" test "$arrow" != "$hand_cursor"

# The top-left corner of what differs from the white picture inside a button's frame.
icon_corner() {  # icon_corner X Y SIDE
  convert "$work/screen.png" -crop "$(($3 - 4))x$(($3 - 4))+$(($1 + 2))+$(($2 + 2))" +repage \
    -fuzz 10% -trim -format '%X %Y' info: 2>/dev/null | tr -d '+'
}

# --- Hover and press frames on each visible button, then the launch ------------------------
for id in 1000 1004 1006 1007; do
  bx=$((win_x + left[$id])); by=$((win_y + top[$id])); s=${width[$id]}
  before_tl=$(pixel "$bx" "$by")
  read -r cx cy < <(centre "$id")
  xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
  check "button $id lights its raised frame" test "$(pixel "$bx" "$by")" = FFFFFF -a "$(pixel $((bx + s - 1)) $((by + s - 1)))" = 808080
  cursor=$("$xcursor")
  check "button $id shows the hand cursor ($cursor)" test "$cursor" = "$hand_cursor"
  read -r lit_x lit_y < <(icon_corner "$bx" "$by" "$s")
  xdotool mousedown 1; sleep 0.4; shot
  check "button $id shows the sunken frame while pressed" test "$(pixel "$bx" "$by")" = 808080 -a "$(pixel $((bx + s - 1)) $((by + s - 1)))" = FFFFFF
  read -r pressed_x pressed_y < <(icon_corner "$bx" "$by" "$s")
  check "button $id moves its icon one pixel right and down while pressed ($lit_x,$lit_y -> $pressed_x,$pressed_y)" \
    test -n "$lit_x" -a "$pressed_x" = "$((lit_x + 1))" -a "$pressed_y" = "$((lit_y + 1))"
  xdotool mouseup 1
  case $id in
    1000) check "button 1000 starts Quillmoor/setup.exe in its folder" wait_for_line "$work/standin.log" "$work/cd/Quillmoor" ;;
    1004) check "button 1004 starts QuickTime/QuickTimeInstaller.exe in its folder" wait_for_line "$work/standin.log" "$work/cd/QuickTime" ;;
    1006) check "button 1006 starts Tutorial/setup.exe in its folder" wait_for_line "$work/standin.log" "$work/cd/Tutorial" ;;
    1007) check "button 1007 opens the Movies folder through the desktop opener" wait_for_line "$work/opener.log" "Movies" ;;
  esac
  sleep 5.5  # the menu's pause after a launch
  xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
  check "button $id drops its frame when the pointer leaves" test "$(pixel "$bx" "$by")" = "$before_tl"
done

# --- The link -----------------------------------------------------------------------------
lx=$((win_x + left[1005])); ly=$((win_y + top[1005])); lw=${width[1005]}; lh=${height[1005]}
check "the link is blue at rest" test "$(count_colour '#0000FF')" -gt 0
read -r cx cy < <(centre 1005)
xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
check "the link turns orange under the pointer" test "$(count_colour '#FF8000')" -gt 0
cursor=$("$xcursor")
check "the link shows the hand cursor ($cursor)" test "$cursor" = "$hand_cursor"
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
check "the link is blue again after the pointer left" test "$(count_colour '#FF8000')" -eq 0 -a "$(count_colour '#0000FF')" -gt 0
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 1
check "a click on the link hands the address to the desktop opener" wait_for_line "$work/opener.log" "http://www.quillmoor.example"
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.3

# --- A missing folder: the failure box, closed with Enter ---------------------------------
mv "$work/cd/Quillmoor" "$work/Quillmoor.away"
read -r cx cy < <(centre 1000)
xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
wait_for_box
check "a missing folder shows the failure box" test -n "$box"
if [ -n "$box" ]; then
  # One Enter, once the box has the keyboard: sent earlier, it would reach the menu and press
  # the button that has the focus there.
  check "the failure box takes the keyboard" wait_for_focus "$box"
  xdotool key Return
  sleep 0.5
  check "Enter closes the box" test -z "$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -v "^$window\$")"
fi
sleep 5.5
check "the menu stays open after the failure" kill -0 "$menu_pid"

# --- F1 does no harm; Escape ends the program ----------------------------------------------
xdotool key F1; sleep 0.5
check "F1 leaves the menu running" kill -0 "$menu_pid"
xdotool key Escape
wait_exit; status=$?
check "Escape ends the program with status 0 (got $status)" test "$status" = 0

# --- "Close" and the close box ------------------------------------------------------------
check "the menu starts again" start_menu
read -r cx cy < <(centre 2)
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 1
wait_exit; status=$?
check "\"Close\" ends the program with status 0 (got $status)" test "$status" = 0
check "the menu starts once more" start_menu
"$xclose" "$window"
wait_exit; status=$?
check "the close box ends the program with status 0 (got $status)" test "$status" = 0
check "the menu starts for Enter" start_menu
wait_for_focus "$window"
xdotool key Return
wait_exit; status=$?
check "Enter on the default \"Close\" ends the program with status 0 and nothing on standard error (got $status)" \
  test "$status" = 0 -a ! -s "$work/stderr"
# --- The keyboard: Tab shows the focus on the first button, Enter starts it -----------------
mv "$work/Quillmoor.away" "$work/cd/Quillmoor"
check "the menu starts for the keyboard" start_menu
wait_for_focus "$window"
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.3; shot
bx=$((win_x + left[1000])); by=$((win_y + top[1000]))
check "no focus mark before the keyboard is used" test "$(pixel $((bx + 1)) $((by + 1)))" != 000080
xdotool key Tab; sleep 0.4; shot
check "Tab shows the focus mark on the first button" \
  test "$(pixel $((bx + 1)) $((by + 1)))" = 000080 -a "$(pixel $((bx + 2)) $((by + 2)))" = 000080
convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$work/client.png"
differ=$(compare -metric AE "$work/client.png" "$work/snap/focus-product.png" null: 2>&1)
check "the window is the headless picture of that focus ($differ pixels differ)" test "$differ" = 0
started=$(grep -c "$work/cd/Quillmoor" "$work/standin.log")
xdotool key Return
more_started() {
  for _ in $(seq 80); do [ "$(grep -c "$work/cd/Quillmoor" "$work/standin.log")" -gt "$started" ] && return 0; sleep 0.1; done
  return 1
}
check "Enter on it starts Quillmoor/setup.exe" more_started
sleep 5.5
xdotool key Escape
wait_exit; status=$?
check "Escape then ends it with status 0 (got $status)" test "$status" = 0
mv "$work/cd/Quillmoor" "$work/Quillmoor.away"  # missing again for the failure boxes below

check "the menu starts for the end of the session" start_menu
kill -TERM "$menu_pid"
wait_exit; status=$?
check "SIGTERM, as at the end of a session, ends the idle menu with status 0 (got $status)" test "$status" = 0

# --- What only a real desktop shows ---------------------------------------------------------
if [ -n "$wm" ]; then
  check "the menu starts for the desktop's checks" start_menu
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  check "the window manager offers closing, but neither maximise nor resize ($actions)" \
    bash -c 'grep -q _NET_WM_ACTION_CLOSE <<< "$1" && ! grep -qE "MAXIMIZE|RESIZE" <<< "$1"' _ "$actions"
  motif=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //')
  check "the caption's functions are move and close, with title, border and menu ($motif)" \
    test "$motif" = "0x3, 0x24, 0x1a, 0x0, 0x0"

  # Another program's window beside the menu; the pointer jumps onto it from a lit button.
  ox=$((win_x + win_w + 40)); oy=$((win_y + 40))
  "$xclickme" "$ox" "$oy" 120 120 20 > "$work/clickme.out" &
  clickme_pid=$!
  sleep 0.8
  bx=$((win_x + left[1004])); by=$((win_y + top[1004]))
  xdotool mousemove "$rest_x" "$rest_y"; sleep 0.3; shot
  before_tl=$(pixel "$bx" "$by")
  read -r cx cy < <(centre 1004)
  xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
  check "button 1004 lights under the pointer" test "$(pixel "$bx" "$by")" = FFFFFF
  check "while it is lit another program can grab the pointer" "$xclickme" --grab
  xdotool mousemove $((ox + 60)) $((oy + 60)); sleep 0.4; shot
  check "a fast leave onto another program's window darkens the button" test "$(pixel "$bx" "$by")" = "$before_tl"
  xdotool click 1
  wait "$clickme_pid"; clicked=$?
  check "that program gets the next click" test "$clicked" = 0

  # The failure box under the menu, raised again by the window manager, closed with a click.
  read -r cx cy < <(centre 1000)
  xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
  wait_for_box
  check "the failure box comes up" test -n "$box"
  if [ -n "$box" ]; then
    wait_for_focus "$box"
    xdotool mousemove "$rest_x" "$rest_y" click 1; sleep 0.5
    top_client=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')
    check "a click on the menu raises it over the box" test "$((top_client))" = "$((window))"
    xdotool windowactivate --sync "$box" 2>/dev/null; sleep 0.5
    read -r bxx byy bww bhh < <(client_rect "$box"; echo "$win_x $win_y $win_w $win_h")
    xdotool mousemove $((bxx + bww / 2)) $((byy + bhh - 12 - 11)); sleep 0.3; xdotool click 1
    gone=0
    for _ in $(seq 30); do
      xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -qv "^$window\$" || { gone=1; break; }
      sleep 0.1
    done
    check "the box raised again by the window manager closes with a click on its OK" test "$gone" = 1
    sleep 5.5
  fi

  # An opener that fails at once: the failure box, as for a missing folder.
  cp "$work/bin/xdg-open" "$work/xdg-open.kept"
  printf '#!/bin/sh\necho "xdg-open: no method available for opening" >&2\nexit 3\n' > "$work/bin/xdg-open"
  read -r cx cy < <(centre 1007)
  xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
  wait_for_box
  check "an opener that fails gives the failure box" test -n "$box"
  if [ -n "$box" ] && wait_for_focus "$box"; then xdotool key Return; fi
  cp "$work/xdg-open.kept" "$work/bin/xdg-open"
  sleep 2.5
  xdotool key Escape
  wait_exit; status=$?
  check "Escape still ends the program with status 0 (got $status)" test "$status" = 0

  # Twenty closes through the window manager, some with a tooltip up or coming.
  clean=0
  for i in $(seq 20); do
    start_menu || continue
    read -r cx cy < <(centre 1004)
    xdotool mousemove "$cx" "$cy"; sleep "0.$((i % 9 + 1))"
    "$xclose" --wm "$window"
    wait_exit; status=$?
    if [ "$status" = 0 ] && [ ! -s "$work/stderr" ]; then clean=$((clean + 1)); else echo "close $i: status $status: $(cat "$work/stderr")"; fi
  done
  check "twenty closes through the window manager end with status 0 and nothing on standard error ($clean clean)" \
    test "$clean" = 20
fi

check "the menu wrote no file in its cache folder" test -z "$(ls -A "$XDG_CACHE_HOME")"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
