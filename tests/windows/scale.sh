#!/usr/bin/env bash
# The Windows program at the desktop's scale: the same medium at 96 and at 192 dpi (the
# prefix's LogPixels, put back at the end). At 192 the window is twice its size within the
# rounding of dialog units, the icon buttons are twice their sides, and the title text, the
# icons and the banner are drawn at twice the size (the bounding boxes of their pixels), with
# the picture filling the whole client area: nothing is left at 1x in a corner. Then at 120,
# 144 and 192 dpi: every control rectangle and the client area are the Linux program's at the
# same density (the snapshot tool's layout), so that both systems lay the menu out alike.
#   scale.sh BUILD_DIR PROBE_EXE
set -uo pipefail
build=$(cd "$1" && pwd)
probe=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/welcome-scale.XXXXXX")
source "$(dirname "$0")/wine.sh"
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
trap 'wine_end; set_dpi 96; wine_cleanup; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

[ -f "$build/cd/welcome.exe" ] || { echo "FAILED: no welcome.exe in $build/cd"; exit 1; }
cp -a "$build/cd" "$work/cd"
wine_start_xvfb 2560x1600x24

# measure DPI: starts the menu at that setting, reads it through the probe and a screenshot,
# and sets client_w/h, dialog_w/h, side_product, side_action, title_h, icon_w, banner_w.
measure() {
  set_dpi "$1"
  wine_start "$work/cd" "$work/cd/welcome.exe"
  # Into a file, not a pipe: a Wine server started by this call keeps its output open. Wine's
  # console ends lines with CR LF.
  wine "$probe" menu > "$work/probe-$1.raw" 2>&1 || { echo "probe at $1 dpi: $(cat "$work/probe-$1.raw")"; return 1; }
  tr -d '\r' < "$work/probe-$1.raw" > "$work/probe-$1.txt"
  sleep 1
  xdotool mousemove 0 0
  sleep 0.5
  import -window root "$work/screen-$1.png" 2>/dev/null
  local l t r b
  read -r l t r b < <(awk '$1 == "client" {print $2, $3, $4, $5}' "$work/probe-$1.txt")
  client_x=$l; client_y=$t; client_w=$((r - l)); client_h=$((b - t))
  read -r dialog_w dialog_h < <(awk '$1 == "dialog" {print $2, $3}' "$work/probe-$1.txt")
  local bl bt br bb
  read -r bl bt br bb < <(awk '$1 == "control" && $2 == 1000 {print $4, $5, $6, $7}' "$work/probe-$1.txt")
  side_product=$((br - bl))
  # The icon inside the product button, the title beside it, the banner at the top left: the
  # bounding box of the pixels that differ from the picture's white around them.
  icon_w=$(bbox "$1" "$bl" "$bt" "$side_product" "$side_product" w)
  title_h=$(bbox "$1" $((client_x + 101 * client_w / 352)) $((client_y + 45 * client_h / 226)) \
                 $((150 * client_w / 352)) $((16 * client_h / 226)) h)
  banner_w=$(bbox "$1" "$client_x" "$client_y" $((client_w / 2)) $((30 * client_h / 226)) w)
  # Two parts of the picture far from the top left corner, where no control lies: the reel
  # on the right and the film strip along the bottom; their grey levels' mean and spread.
  reel=$(region_stats "$1" 795 60 985 500)
  strip=$(region_stats "$1" 246 962 625 997)
  read -r l t r b < <(awk '$1 == "control" && $2 == 1004 {print $4, $5, $6, $7}' "$work/probe-$1.txt")
  side_action=$((r - l))
  wine "$probe" close >/dev/null 2>&1
  wine_wait "$wine_pid" 20
}
region_stats() {  # region_stats DPI L T R B (thousandths of the client area): "mean spread"
  convert "$work/screen-$1.png" \
    -crop "$((client_w * ($4 - $2) / 1000))x$((client_h * ($5 - $3) / 1000))+$((client_x + client_w * $2 / 1000))+$((client_y + client_h * $3 / 1000))" \
    +repage -colorspace gray -format '%[fx:round(mean*255)] %[fx:round(standard_deviation*255)]' info: 2>/dev/null
}
bbox() {  # bbox DPI X Y W H w|h: the width or height of what is not the background there
  convert "$work/screen-$1.png" -crop "$4x$5+$2+$3" +repage -fuzz 12% -format '%@' info: 2>/dev/null |
    sed -E 's/^([0-9]+)x([0-9]+).*/\1 \2/' | awk -v which="$6" '{print which == "w" ? $1 : $2}'
}
within() {  # within A B LOW HIGH: LOW <= A / B <= HIGH (hundredths)
  [ -n "$1" ] && [ -n "$2" ] && [ "$2" -gt 0 ] && [ $(($1 * 100 / $2)) -ge "$3" ] && [ $(($1 * 100 / $2)) -le "$4" ]
}

check "the menu measures at 96 dpi" measure 96
c96w=$client_w c96h=$client_h p96=$side_product a96=$side_action t96=$title_h i96=$icon_w b96=$banner_w
reel96=$reel strip96=$strip
check "the menu measures at 192 dpi" measure 192
echo "96 dpi: client ${c96w}x${c96h}, sides $p96/$a96, title ${t96}, icon ${i96}, banner ${b96}"
echo "192 dpi: client ${client_w}x${client_h} (template ${dialog_w}x${dialog_h}), sides $side_product/$side_action, title ${title_h}, icon ${icon_w}, banner ${banner_w}"
check "at 96 dpi the buttons have their own sides (68 and 44)" test "$p96" = 68 -a "$a96" = 44
check "at 192 dpi the client area is the template's there (${client_w}x${client_h})" \
  test "$client_w" = "$dialog_w" -a "$client_h" = "$dialog_h"
check "and twice the 96-dpi one in width within the rounding of dialog units" within "$client_w" "$c96w" 190 210
check "and in height" within "$client_h" "$c96h" 190 210
check "the buttons' sides are doubled (136 and 88)" test "$side_product" = 136 -a "$side_action" = 88
check "the title text is drawn at twice the height ($t96 -> $title_h)" within "$title_h" "$t96" 180 220
check "the product icon is drawn at twice the size ($i96 -> $icon_w)" within "$icon_w" "$i96" 180 220
check "the banner is drawn at twice the size ($b96 -> $banner_w)" within "$banner_w" "$b96" 180 220
# The picture stretched over the whole client area at both scales: the same parts of it, in
# proportion to the client area, look alike (a picture left at 1x in a corner would not reach
# them), and they do hold the picture's shapes (a spread of grey levels).
same_part() {  # same_part "MEAN SPREAD" "MEAN SPREAD"
  read -r m1 s1 <<< "$1"; read -r m2 s2 <<< "$2"
  [ -n "$m1" ] && [ -n "$m2" ] && [ "$s1" -ge 4 ] && [ $((m1 - m2)) -le 3 ] && [ $((m2 - m1)) -le 3 ] &&
    [ $((s1 - s2)) -le 3 ] && [ $((s2 - s1)) -le 3 ]
}
check "the reel on the right is where it was at 96 dpi ($reel96 -> $reel)" same_part "$reel96" "$reel"
check "the film strip along the bottom too ($strip96 -> $strip)" same_part "$strip96" "$strip"

# --- The two systems at the same densities ----------------------------------------------------
# The Linux program's layout at DPI against the Windows program's under Wine: the client size
# and each shown control's rectangle in client pixels (ids 2, 1000, 1004, 1006, 1007, 1005).
same_layout() {  # same_layout DPI
  local dpi=$1 linux wine
  measure "$dpi" || return 1
  linux=$(WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" --dpi "$dpi" --layout |
    awk '$1 == "client" {print "client", $2, $3} $1 ~ /^(2|1000|1004|1006|1007|1005)$/ {print $1, $2, $3, $4, $5}' | sort)
  wine=$(awk '$1 == "client" {cx = $2; cy = $3; print "client", $4 - $2, $5 - $3}
              $1 == "control" && $3 == "visible" {print $2, $4 - cx, $5 - cy, $6 - $4, $7 - $5}' "$work/probe-$dpi.txt" | sort)
  [ "$linux" = "$wine" ] && return 0
  echo "at $dpi dpi, Linux:"; echo "$linux"; echo "Wine:"; echo "$wine"
  return 1
}
for dpi in 120 144 192; do
  check "at $dpi dpi the menu's layout is the Linux program's" same_layout "$dpi"
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
