#!/usr/bin/env bash
# A long session of welcome.exe under Wine from a copy of the staged CD folder: after the first
# frame, the framework's count of the GDI handles its objects hold (gdicount.exe) and a
# screenshot of the window; then ten failure boxes of a missing installer (each closed with
# Enter, the menu's pause waited out), 20,000 hover changes on and off the icon buttons and
# Close, and 500 on and off the link. Afterwards, with the pointer back where it was, the
# window's pixels equal the first screenshot and the count equals the first count.
# The shots are shown to see a change: one taken with a button lit differs from the first.
# Screenshots and logs stay in <build>/windows_soak.
#   soak.sh BUILD_DIR WINDOWS_TOOLS_DIR
set -uo pipefail
build=$(readlink -f "$1")
tools=$(readlink -f "$2")
work="$build/windows_soak"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine.sh"
trap 'wine_cleanup; rm -rf "$work/cd" "$work/bin"' EXIT
started=$(date +%s)

wine_need_files "$build/cd/welcome.exe" "$tools/gdicount/gdicount.exe"

wine_stage_medium
rm -f "$work/cd/QuickTime/QuickTimeInstaller.exe"   # its button shows the failure box
cp "$tools/gdicount/gdicount.exe" "$work/gdicount.exe"
wine_start_xvfb 1024x768x24

gdicount() { wine "$work/gdicount.exe" "Welcome To Quillmoor" "$@" 2>> "$work/gdicount.stderr" | tr -d '\r'; }
# windows: the program's visible windows with the menu's title (the menu, and the box when shown)
windows() { xdotool search --onlyvisible --pid "$menu_pid" --name '^Welcome To Quillmoor$' 2>/dev/null; }
snap() { import -window "$window" "$work/$1.png" 2>/dev/null; }
differing() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }

wine_start "$work/cd" welcome.exe
menu_pid=$wine_pid
xdotool mousemove 5 5
layout=
for _ in $(seq 100); do
  layout=$(gdicount --controls)
  [ -n "$layout" ] && break
  sleep 0.2
done
if [ -z "$layout" ]; then echo "FAILED: the program's window never answered"; exit 1; fi
echo "$layout" > "$work/layout.txt"
declare -A cx cy
while read -r id l t r b; do
  [ -n "${b:-}" ] && { cx[$id]=$(( (l + r) / 2 )); cy[$id]=$(( (t + b) / 2 )); }
done <<< "$layout"
read -r _ cl ct cr cb < <(grep '^client ' <<< "$layout")
first_focus=$(awk '$1 == "focus" {print $2}' <<< "$layout")
for id in 2 1000 1004 1006 1007 1005; do
  if [ -z "${cx[$id]:-}" ]; then echo "FAILED: control $id was not read: $layout"; exit 1; fi
done
window=$(windows | head -n 1)
if [ -z "$window" ]; then echo "FAILED: no X window of the program"; exit 1; fi
# Off every control: the top right corner of the client area (the background picture).
off_x=$((cr - 12)) off_y=$((ct + 12))

# --- After the first frame ----------------------------------------------------------------
sleep 1
count_before=$(gdicount | head -n 1)
# tab_home: Tab until the control that had the focus after the first frame has it again. The
# session's clicks move the focus (and its dotted frame) to an installer's button, and a push
# button that takes the focus from the keyboard is drawn as the default one: the first shot
# is taken after the focus went once round, in the state the session can come back to.
tab_home() {
  local _
  for _ in $(seq 8); do
    focus=$(gdicount --controls | awk '$1 == "focus" {print $2}')
    [ "$focus" = "$first_focus" ] && [ "$1" = 0 ] && return 0
    timeout 10 xdotool key --window "$window" Tab
    sleep 0.2
    set -- 0
  done
  focus=$(gdicount --controls | awk '$1 == "focus" {print $2}')
  [ "$focus" = "$first_focus" ]
}
focus=
check "the focus goes round the controls back to control ${first_focus:-none}" tab_home 1
snap first
count_tabbed=$(gdicount | head -n 1)
check "the count is the same after the focus went round ($count_before, $count_tabbed)" test "$count_tabbed" = "$count_before"
check "the framework answers with its count of GDI handles ($count_before), not the default 0" \
  test "${count_before:-0}" -gt 0
xdotool mousemove "${cx[1000]}" "${cy[1000]}"
sleep 0.5
snap lit
check "a shot with the product's button lit differs from the first ($(differing first lit) pixels)" \
  test "$(differing first lit)" != 0
xdotool mousemove 5 5

# --- Ten failure boxes ----------------------------------------------------------------------
boxes_shown=0
for i in $(seq 10); do
  xdotool mousemove "${cx[1004]}" "${cy[1004]}" click 1
  box=
  for _ in $(seq 100); do
    box=$(windows | grep -vx "$window" | head -n 1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then echo "box $i: not shown (windows: $(windows | paste -sd' '))"; sleep 5.2; continue; fi
  boxes_shown=$((boxes_shown + 1))
  # Enter goes to the box only: to the menu it would end the program.
  timeout 10 xdotool key --window "$box" Return
  for _ in $(seq 50); do [ -z "$(windows | grep -vx "$window")" ] && break; sleep 0.1; done
  sleep 5.2   # the menu's pause after a failed launch
done
echo "boxes: $(( $(date +%s) - started )) s"
check "ten failure boxes shown and closed ($boxes_shown)" test "$boxes_shown" = 10

# --- 20,000 hover changes: on a button or Close, then off, in batches of 1,000 --------------
targets=(1000 1004 1006 1007 2)
moves=0
for batch in $(seq 20); do
  args=()
  for i in $(seq 500); do
    id=${targets[$(( (batch * 500 + i) % ${#targets[@]} ))]}
    args+=(mousemove "${cx[$id]}" "${cy[$id]}" sleep 0.001 mousemove "$off_x" "$off_y" sleep 0.001)
  done
  xdotool "${args[@]}" && moves=$((moves + 1000))
done
check "20,000 hover changes made ($moves)" test "$moves" = 20000
echo "hovers: $(( $(date +%s) - started )) s"

# --- 500 link hovers --------------------------------------------------------------------------
args=()
for i in $(seq 500); do
  args+=(mousemove "${cx[1005]}" "${cy[1005]}" sleep 0.02 mousemove "$off_x" "$off_y" sleep 0.02)
done
xdotool "${args[@]}"
check "no address was opened by hovering" test ! -s "$work/opener.log"

# --- Afterwards -------------------------------------------------------------------------------
xdotool mousemove 5 5
tab_home 0
check "the keyboard focus is back on control ${first_focus:-none} (${focus:-none})" test "${focus:-x}" = "${first_focus:-y}"
sleep 1.5   # the link's hover poll and the last repaint
check "the program still runs" kill -0 "$menu_pid"
count_after=$(gdicount | head -n 1)
snap last
check "the GDI count after the session equals the first ($count_before -> ${count_after:-none})" \
  test "${count_after:-x}" = "$count_before"
check "the window's pixels equal the first shot ($(differing first last) differing)" \
  test "$(differing first last)" = 0
echo "soak: $(( $(date +%s) - started )) s"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
