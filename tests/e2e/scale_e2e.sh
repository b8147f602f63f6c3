#!/usr/bin/env bash
# The real program on a dense screen: an Xvfb of 2560 x 1600 whose resource database says
# Xft.dpi 192, as a desktop at 200 % sets it. The menu must come up twice the size, each of
# its pixels a 2 x 2 block of the picture it shows at 1x, answer the pointer at the new size,
# and show its hand cursor at 64 x 64.
#   scale_e2e.sh BUILD_DIR XCURSOR
set -uo pipefail
build=$1
xcursor=$2
work=$(mktemp -d /tmp/welcome-scale.XXXXXX)
source "$(dirname "$0")/common.sh"
xvfb_pid=
menu_pid=

cleanup() {
  for pid in $menu_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  sleep 0.3
  for pid in $menu_pid $xvfb_pid; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT


if ! command -v xrdb >/dev/null; then echo "FAILED: xrdb is missing (Debian's x11-xserver-utils)"; exit 1; fi
# Only the desktop's resource database speaks here.
unset WELCOME_SCALE GDK_SCALE

start_xvfb 2560x1600x24
echo 'Xft.dpi: 192' | xrdb -merge
check "the server's resource database says Xft.dpi 192" test "$(xrdb -query | sed -n 's/^Xft.dpi:[[:space:]]*//p')" = 192

stage_cd
# Control rectangles in client pixels (1x), and the 1x picture, from the headless display.
read_layout
WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" "$work/snap" >/dev/null 2>&1

(cd "$work" && exec "$work/cd/welcome") &
menu_pid=$!
check "the menu window appears" find_window "$menu_pid"
[ -n "$window" ] || { echo "$passes passed, $failures failed"; exit 1; }
client_rect "$window"
sleep 0.5

centre() { echo $((win_x + 2 * left[$1] + width[$1])) $((win_y + 2 * top[$1] + height[$1])); }

check "the window is twice the dialog's size (${win_w}x${win_h} for ${client_w}x${client_h})" \
  test "$win_w" = $((2 * client_w)) -a "$win_h" = $((2 * client_h))
dx=$((win_x - (2560 - win_w) / 2)); dy=$((win_y - (1600 - win_h) / 2))
check "it is centred on the screen (off by $dx, $dy)" test "${dx#-}" -le 2 -a "${dy#-}" -le 2

# --- The picture: each pixel a 2 x 2 block of the 1x one ------------------------------------
rest_x=$((win_x + win_w / 2)); rest_y=$((win_y + win_h - 40))
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$work/client.png"
convert "$work/client.png" -sample 50% "$work/half.png"
differ=$(compare -metric AE "$work/half.png" "$work/snap/menu.png" null: 2>&1)
check "sampled at every second pixel it is the 1x picture ($differ pixels differ)" test "$differ" = 0
convert "$work/half.png" -scale 200% "$work/blocks.png"
differ=$(compare -metric AE "$work/blocks.png" "$work/client.png" null: 2>&1)
check "every 2 x 2 block is one colour ($differ pixels differ from the blocks)" test "$differ" = 0

# --- A button under the pointer, at the new size; a click starts its stand-in ---------------
id=1000
bx=$((win_x + 2 * left[$id])); by=$((win_y + 2 * top[$id])); s=$((2 * width[$id]))
before_tl=$(pixel "$bx" "$by")
# The pointer's screen position is divided by 2: one screen pixel past the button's last
# block is off the button, the last block's far pixel is on it.
xdotool mousemove $((bx + s)) $((by + s)); sleep 0.3; shot
check "one screen pixel past the button leaves it dark" test "$(pixel "$bx" "$by")" = "$before_tl"
xdotool mousemove $((bx + s - 1)) $((by + s - 1)); sleep 0.3; shot
check "the button's last screen pixel lights it" test "$(pixel "$bx" "$by")" = FFFFFF
read -r cx cy < <(centre "$id")
xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
check "button $id lights its raised frame, two screen pixels wide" \
  test "$(pixel "$bx" "$by")" = FFFFFF -a "$(pixel $((bx + 1)) $((by + 1)))" = FFFFFF \
  -a "$(pixel $((bx + s - 1)) $((by + s - 1)))" = 808080 -a "$(pixel $((bx + s - 2)) $((by + s - 2)))" = 808080
cursor=$("$xcursor")
check "the hand cursor is 64 x 64 with its hot spot at 10,2 ($cursor)" test "$cursor" = "64 64 10 2"
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 1
check "a click starts Quillmoor/setup.exe in its folder" wait_for_line "$work/standin.log" "$work/cd/Quillmoor"
sleep 5.5  # the menu's pause after a launch

# --- The link -------------------------------------------------------------------------------
lx=$((win_x + 2 * left[1005])); ly=$((win_y + 2 * top[1005])); lw=$((2 * width[1005])); lh=$((2 * height[1005]))
count_colour() {
  convert "$work/screen.png" -crop "${lw}x${lh}+${lx}+${ly}" -depth 8 txt:- 2>/dev/null | grep -c "$1"
}
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
check "the link is blue at rest" test "$(count_colour '#0000FF')" -gt 0
read -r cx cy < <(centre 1005)
xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
check "the link turns orange under the pointer" test "$(count_colour '#FF8000')" -gt 0

# --- At rest it uses no CPU -----------------------------------------------------------------
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.5
ticks() { awk '{print $14 + $15}' "/proc/$menu_pid/stat"; }
before=$(ticks); sleep 2; after=$(ticks)
check "at rest for 2 s it uses at most one clock tick of CPU ($((after - before)))" test $((after - before)) -le 1

xdotool key Escape
wait_exit; status=$?
check "Escape ends the program with status 0 (got $status)" test "$status" = 0

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
