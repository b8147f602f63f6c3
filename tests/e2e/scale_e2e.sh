#!/usr/bin/env bash
# The real program on a dense screen: an Xvfb of 2560 x 1600 whose resource database says
# Xft.dpi DPI (120, 144 or 192, as desktops at 125 %, 150 % and 200 % set it). The menu lays
# itself out and draws at that density: its window is the dialog's size there (the headless
# display's layout at the same density), its pixels are the headless picture's at that
# density and no block of the 96-dpi one, and the pointer, the hover, a click, the link, the
# failure box and Tab's focus mark work at the new size.
#   scale_e2e.sh BUILD_DIR XCURSOR DPI
set -uo pipefail
build=$1
xcursor=$2
dpi=$3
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
at_dpi() { echo $(($1 * dpi / 96)); }  # a size at 96 dpi at this density, as MulDiv rounds down

start_xvfb 2560x1600x24
echo "Xft.dpi: $dpi" | xrdb -merge
check "the server's resource database says Xft.dpi $dpi" test "$(xrdb -query | sed -n 's/^Xft.dpi:[[:space:]]*//p')" = "$dpi"

stage_cd
# The layout at 96 dpi, then at this density (the one the checks use), and the headless
# pictures at this density.
read_layout 96
w96=$client_w h96=$client_h
read_layout "$dpi"
WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" --dpi "$dpi" "$work/snap" >/dev/null 2>&1

start_menu() {
  (cd "$work" && exec "$work/cd/welcome" 2> "$work/stderr") &
  menu_pid=$!
  find_window "$menu_pid" || return 1
  client_rect "$window"
  sleep 0.5
}
check "the menu window appears" start_menu
[ -n "$window" ] || { # --- An unusable setting is passed over and told; the desktop's density speaks ----------------
export GDK_SCALE=abc
start_menu
unset GDK_SCALE
check "with GDK_SCALE=abc the menu still comes up at $dpi dpi (${win_w}x${win_h})" \
  test "$win_w" = "$client_w" -a "$win_h" = "$client_h"
check "and says so on standard error ($(cat "$work/stderr"))" \
  grep -qx "welcome: GDK_SCALE \"abc\" is not a usable density: drawing at $dpi dpi" "$work/stderr"
xdotool key Escape
wait_exit

echo "$passes passed, $failures failed"; exit 1; }

centre() { echo $((win_x + left[$1] + width[$1] / 2)) $((win_y + top[$1] + height[$1] / 2)); }
ratio() { echo $(($1 * 1000 / $2)); }  # thousandths

check "the window is the dialog's size at $dpi dpi (${win_w}x${win_h}, laid out ${client_w}x${client_h})" \
  test "$win_w" = "$client_w" -a "$win_h" = "$client_h"
# Dialog units are whole pixels (6 x 12 at 96 dpi): grown with the density they round by up to
# a unit, a sixth or a twelfth of the 96-dpi size's share.
want=$((dpi * 1000 / 96))
near() { local d=$(($1 - want)); [ "${d#-}" -le "$2" ]; }
check "that is $dpi/96 of its 96-dpi size within the rounding of dialog units ($(ratio "$win_w" "$w96") and $(ratio "$win_h" "$h96") thousandths for $want)" \
  eval 'near "$(ratio "$win_w" "$w96")" $((want / 6)) && near "$(ratio "$win_h" "$h96")" $((want / 12))'
dx=$((win_x - (2560 - win_w) / 2)); dy=$((win_y - (1600 - win_h) / 2))
check "it is centred on the screen (off by $dx, $dy)" test "${dx#-}" -le 2 -a "${dy#-}" -le 2
check "the buttons have the menu's sides at $dpi dpi (${width[1000]} and ${width[1004]})" \
  test "${width[1000]}" = "$(at_dpi 68)" -a "${width[1004]}" = "$(at_dpi 44)"

# --- The picture: drawn at the density, not enlarged ---------------------------------------
rest_x=$((win_x + win_w / 2)); rest_y=$((win_y + win_h - $(at_dpi 40)))
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$work/client.png"
differ=$(compare -metric AE "$work/client.png" "$work/snap/menu.png" null: 2>&1)
check "the window is the headless picture at $dpi dpi ($differ pixels differ)" test "$differ" = 0
# Enlarged pixels would come back unchanged from a sample of every second pixel scaled up
# again; pixels drawn at the density do not.
convert "$work/client.png" -sample 50% -scale 200% "$work/blocks.png"
differ=$(compare -metric AE "$work/blocks.png" "$work/client.png" null: 2>&1)
check "it is not made of 2 x 2 blocks ($differ pixels differ from them)" test "$differ" -gt 10000

# --- A button under the pointer; a click starts its stand-in --------------------------------
id=1000
bx=$((win_x + left[$id])); by=$((win_y + top[$id])); s=${width[$id]}
before_tl=$(pixel "$bx" "$by")
xdotool mousemove $((bx + s)) $((by + s)); sleep 0.3; shot
check "one pixel past the button leaves it dark" test "$(pixel "$bx" "$by")" = "$before_tl"
xdotool mousemove $((bx + s - 1)) $((by + s - 1)); sleep 0.3; shot
check "the button's last pixel lights it" test "$(pixel "$bx" "$by")" = FFFFFF
read -r cx cy < <(centre "$id")
xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
check "button $id lights its raised frame" \
  test "$(pixel "$bx" "$by")" = FFFFFF -a "$(pixel $((bx + s - 1)) $((by + s - 1)))" = 808080
# The button loads its cursor without a size, which is the size of the resource's first image
# at every density (LoadImage's documented rule; the Windows program shows it so under Wine).
cursor=$("$xcursor")
check "the hand cursor is the resource's 32 x 32 with its hot spot at 5,1 ($cursor)" test "$cursor" = "32 32 5 1"
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 1
check "a click starts Quillmoor/setup.exe in its folder" wait_for_line "$work/standin.log" "$work/cd/Quillmoor"
sleep 5.5  # the menu's pause after a launch

# --- The link -------------------------------------------------------------------------------
lx=$((win_x + left[1005])); ly=$((win_y + top[1005])); lw=${width[1005]}; lh=${height[1005]}
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.4; shot
check "the link is blue at rest" test "$(count_colour '#0000FF')" -gt 0
read -r cx cy < <(centre 1005)
xdotool mousemove "$cx" "$cy"; sleep 0.4; shot
check "the link turns orange under the pointer" test "$(count_colour '#FF8000')" -gt 0
xdotool click 1
check "a click on the link hands the address to the desktop opener" wait_for_line "$work/opener.log" "http://www.quillmoor.example"
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.3

# --- The failure box at the density ---------------------------------------------------------
mv "$work/cd/Quillmoor" "$work/Quillmoor.away"
read -r cx cy < <(centre 1000)
xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
wait_for_box
check "a missing folder shows the failure box" test -n "$box"
if [ -n "$box" ]; then
  read -r _ _ box_w box_h < <(window_rect "$box")
  # Its OK button is 23 pixels high at 96 dpi, with margins of 12 around and 16 above it: the
  # box is at least that tall at this density.
  check "the box is laid out at the density (${box_w}x${box_h})" test "$box_h" -ge "$(at_dpi $((12 + 16 + 23 + 12)))"
  wait_for_focus "$box" && xdotool key Return
  sleep 0.5
fi
sleep 5.5
mv "$work/Quillmoor.away" "$work/cd/Quillmoor"

# --- At rest it uses no CPU -----------------------------------------------------------------
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.5
ticks() { awk '{print $14 + $15}' "/proc/$menu_pid/stat"; }
before=$(ticks); sleep 2; after=$(ticks)
check "at rest for 2 s it uses at most one clock tick of CPU ($((after - before)))" test $((after - before)) -le 1

xdotool key Escape
wait_exit; status=$?
check "Escape ends the program with status 0 and nothing on standard error (got $status)" \
  test "$status" = 0 -a ! -s "$work/stderr"

# --- The keyboard: Tab shows the focus mark on the first button -----------------------------
check "the menu starts again for the keyboard" start_menu
wait_for_focus "$window"
xdotool mousemove "$rest_x" "$rest_y"; sleep 0.3
xdotool key Tab; sleep 0.4; shot  # from "Close", the first stop, onto the first button
bx=$((win_x + left[1000])); by=$((win_y + top[1000]))
check "Tab shows the focus mark on the first button" \
  test "$(pixel $((bx + 1)) $((by + 1)))" = 000080 -a "$(pixel $((bx + 2)) $((by + 2)))" = 000080
convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$work/client.png"
differ=$(compare -metric AE "$work/client.png" "$work/snap/focus-product.png" null: 2>&1)
check "the window is the headless picture of that focus at $dpi dpi ($differ pixels differ)" test "$differ" = 0
xdotool key Escape
wait_exit; status=$?
check "Escape ends it with status 0 (got $status)" test "$status" = 0

# --- An unusable setting is passed over and told; the desktop's density speaks ----------------
export GDK_SCALE=abc
start_menu
unset GDK_SCALE
check "with GDK_SCALE=abc the menu still comes up at $dpi dpi (${win_w}x${win_h})" \
  test "$win_w" = "$client_w" -a "$win_h" = "$client_h"
check "and says so on standard error ($(cat "$work/stderr"))" \
  grep -qx "welcome: GDK_SCALE \"abc\" is not a usable density: drawing at $dpi dpi" "$work/stderr"
xdotool key Escape
wait_exit

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
