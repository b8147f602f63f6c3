#!/usr/bin/env bash
# The Windows program from a copy of the staged CD folder (welcome.exe and the medium's Windows
# stand-ins), under Wine on a private Xvfb without a window manager, driven by xdotool, read
# through winprobe (what only the Windows side knows) and screenshots: the window and its
# place, the launches in their folders, the failure box, the folder and the address handed to
# the system, a button lit under the pointer and dark again after a fast leave, and the three
# ways to close. Screenshots and logs stay in <build>/windows_e2e.
#   windows_e2e.sh BUILD_DIR WINPROBE_EXE
set -uo pipefail
build=$(readlink -f "$1")
probe_exe=$2
work="$build/windows_e2e"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine.sh"
trap 'wine_cleanup; rm -rf "$work/cd" "$work/bin"' EXIT

wine_need_files "$build/cd/welcome.exe" "$probe_exe"

# --- The medium and the program's surroundings ----------------------------------------------
# The desktop's opener, first in PATH: Wine hands web addresses to it (the prefix's handler of
# http is winebrowser, which runs xdg-open). It notes what it gets.
wine_stage_medium
cp "$probe_exe" "$work/winprobe.exe"
export WELCOME_STANDIN_LOG="$(winepath_of "$work/standin.log")"
: > "$work/standin.log"

wine_start_xvfb 1024x768x24

# probe ARGS...: winprobe's lines without the console's carriage returns
probe() { wine "$work/winprobe.exe" "$@" 2>> "$work/probe.stderr" | tr -d '\r'; }

# start_menu: welcome.exe started from the work folder, not its own; its window read by the
# probe into the arrays below (screen coordinates).
declare -A ctl_state ctl_l ctl_t ctl_r ctl_b
style= exstyle= win_l= win_t= win_r= win_b= cli_l= cli_t= cli_r= cli_b= dialog_w= dialog_h=
work_l= work_t= work_r= work_b= win_x= win_y= win_w= win_h= menu_pid=
start_menu() {
  wine_start "$work" "$work/cd/welcome.exe"
  menu_pid=$wine_pid
  probe menu 30 > "$work/menu.txt"
  [ -s "$work/menu.txt" ] || { echo "no menu window: $(cat "$work/probe.stderr")"; return 1; }
  local key a b c d e f
  while read -r key a b c d e f; do
    case $key in
      style) style=$a ;;
      exstyle) exstyle=$a ;;
      window) win_l=$a win_t=$b win_r=$c win_b=$d ;;
      client) cli_l=$a cli_t=$b cli_r=$c cli_b=$d ;;
      dialog) dialog_w=$a dialog_h=$b ;;
      workarea) work_l=$a work_t=$b work_r=$c work_b=$d ;;
      control) ctl_state[$a]=$b ctl_l[$a]=$c ctl_t[$a]=$d ctl_r[$a]=$e ctl_b[$a]=$f ;;
    esac
  done < "$work/menu.txt"
  # Wine draws into the X window only what is not the caption (without a window manager
  # nobody draws the frame): that is where the pointer and the screenshots go.
  window=
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --pid "$menu_pid" --name '^Welcome To Quillmoor$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] && client_rect "$window"
  sleep 0.5
  return 0
}
centre() { echo $(( (ctl_l[$1] + ctl_r[$1]) / 2 )) $(( (ctl_t[$1] + ctl_b[$1]) / 2 )); }
click() { local x y; read -r x y < <(centre "$1"); xdotool mousemove "$x" "$y"; sleep 0.4; xdotool click 1; }
snap() { shot; cp "$work/screen.png" "$work/$1.png"; }
crop() {  # crop NAME ID: the control's pixels in the last shot, to NAME.png
  convert "$work/screen.png" -crop "$(( ctl_r[$2] - ctl_l[$2] ))x$(( ctl_b[$2] - ctl_t[$2] ))+${ctl_l[$2]}+${ctl_t[$2]}" \
    +repage "$work/$1.png"
}
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }
has_line() {  # has_line FILE LINE: the file has that exact line (within 8 s)
  for _ in $(seq 80); do grep -qxF -- "$2" "$1" && return 0; sleep 0.1; done
  return 1
}
box_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -vx "$window")" ] && return 0
    sleep 0.1
  done
  return 1
}
rest_pointer() { xdotool mousemove $(( (cli_l + cli_r) / 2 )) $(( cli_b - 12 )); }

# --- The window -----------------------------------------------------------------------------
check "the window \"Welcome To Quillmoor\" appears" start_menu
snap menu
if [ -z "$style" ] || [ -z "$exstyle" ] || [ -z "$win_b" ] || [ -z "$cli_b" ] || [ -z "$dialog_h" ] ||
   [ -z "$work_b" ] || [ -z "$win_x" ]; then
  fail "winprobe and xwininfo read the whole menu: $(cat "$work/menu.txt" "$work/probe.stderr")"
  exit 1
fi
check "the X window is the menu's client area ($win_x,$win_y ${win_w}x$win_h; probe: $cli_l,$cli_t $((cli_r - cli_l))x$((cli_b - cli_t)))" \
  test "$win_x" = "$cli_l" -a "$win_y" = "$cli_t" -a "$win_w" = "$((cli_r - cli_l))" -a "$win_h" = "$((cli_b - cli_t))"
check "the client area is the template's 352 x 226 dialog units ($((cli_r - cli_l)) x $((cli_b - cli_t)); MapDialogRect: $dialog_w x $dialog_h)" \
  test "$((cli_r - cli_l))" = "$dialog_w" -a "$((cli_b - cli_t))" = "$dialog_h"
dx=$(( (win_l + win_r) - (work_l + work_r) )); dy=$(( (win_t + win_b) - (work_t + work_b) ))  # twice the offsets
check "the window ($win_l $win_t $win_r $win_b) is centred in the work area ($work_l $work_t $work_r $work_b; off by $dx/2, $dy/2)" \
  test "${dx#-}" -le 4 -a "${dy#-}" -le 4
check "it has a caption with a close box (WS_CAPTION, WS_SYSMENU: style $style)" \
  test $(( style & 0x00C00000 )) = $(( 0x00C00000 )) -a $(( style & 0x00080000 )) != 0
check "it has neither a minimise nor a maximise box (style $style)" test $(( style & 0x00030000 )) = 0
check "it is not resizable (no WS_THICKFRAME: style $style)" test $(( style & 0x00040000 )) = 0
for id in 2 1000 1004 1006 1007 1005; do
  check "control $id is shown (${ctl_state[$id]:-missing})" test "${ctl_state[$id]:-}" = visible
done
check "control 1002 (DirectX Media) is hidden (${ctl_state[1002]:-missing})" test "${ctl_state[1002]:-}" = hidden

# --- A button lit under the pointer, dark again after the pointer left ------------------------
rest_pointer; sleep 0.5; shot; crop button-rest 1004
read -r cx cy < <(centre 1004)
xdotool mousemove "$cx" "$cy"; sleep 0.5; snap lit; crop button-lit 1004
n=$(differ button-rest button-lit)
check "button 1004 lights under the pointer ($n pixels differ from the rest picture)" test "${n:-0}" -gt 0 2>/dev/null
# The pointer jumps in one move from the button onto the bare screen, far outside the window.
# The button holds the capture while lit (without a button pressed), and that capture hears no
# move over the desktop, which belongs to another thread: the leave notification the button
# asked for when it lit darkens it. Looked at again for up to 6 s.
left_at_rest() {
  local n=
  for _ in $(seq 30); do
    sleep 0.2; snap left; crop button-left 1004
    n=$(differ button-rest button-left)
    [ "$n" = 0 ] && return 0
  done
  echo "button 1004 still differs from rest in $n pixels (left.png)"
  return 1
}
xdotool mousemove 3 3
check "a jump from button 1004 far outside the window in one move puts it at rest" left_at_rest
# Back over the picture, away from the button: it stays at rest.
rest_pointer; sleep 0.5; snap back; crop button-back 1004
n=$(differ button-rest button-back)
check "after that leave, the pointer back on the picture puts the button at rest ($n pixels differ)" test "$n" = 0
# Out through the picture: from the button over the menu's own pixels, then far away.
xdotool mousemove "$cx" "$cy"; sleep 0.5
xdotool mousemove $(( ctl_r[1004] + 40 )) "$cy"; sleep 0.3; xdotool mousemove 3 3; sleep 0.8
shot; crop button-out 1004
n=$(differ button-rest button-out)
check "leaving it over the picture and then the window darkens it ($n pixels differ from rest)" test "$n" = 0

# --- Each visible action button starts its file in its own folder ----------------------------
for entry in "1000 setup.exe Quillmoor" "1004 QuickTimeInstaller.exe QuickTime" "1006 setup.exe Tutorial"; do
  read -r id name folder <<< "$entry"
  click "$id"
  check "button $id starts $folder\\$name in its folder" \
    has_line "$work/standin.log" "$name	$(winepath_of "$work/cd/$folder")"
  sleep 5.5  # the menu's pause after a launch
done
rest_pointer

# --- A missing installer: the failure box, closed with Enter; the menu goes on ---------------
rm -f "$work/cd/Tutorial/setup.exe"
click 1006
probe box 10 > "$work/box.txt"
text=$(sed -n 's/^text //p' "$work/box.txt")
snap box
expected="Unable to install the Tutorial. If this problem continues, contact support@quillmoor.example"
check "a missing Tutorial/setup.exe gives the failure box with the tutorial's text ($text)" test "$text" = "$expected"
box=$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -vx "$window" | head -n 1)
if [ -n "$box" ]; then
  # Without a window manager the X keyboard focus follows the pointer: it goes onto the box.
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)); sleep 0.4
  xdotool key Return
  check "Enter closes the box" box_gone
else
  fail "the failure box has an X window"
fi
sleep 5.5
click 1004
check "after the pause the menu is still usable (another click on 1004 is logged)" \
  bash -c 'for _ in $(seq 80); do [ "$(grep -c "^QuickTimeInstaller.exe	" "$1")" = 2 ] && exit 0; sleep 0.1; done; exit 1' \
  _ "$work/standin.log"
sleep 5.5

# --- The address and the folder handed to the system ------------------------------------------
click 1005
check "the link hands http://www.quillmoor.example to the desktop's opener" \
  bash -c 'for _ in $(seq 80); do grep -qxE "http://www\.quillmoor\.example/?" "$1" && exit 0; sleep 0.1; done; exit 1' _ "$work/opener.log"
handler=$(wine reg query 'HKCR\http\shell\open\command' /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
check "the prefix hands http addresses to winebrowser ($handler)" grep -qi winebrowser <<< "$handler"
click 1007
movies=
for _ in $(seq 80); do
  movies=$(xdotool search --onlyvisible --name '^Movies$' 2>/dev/null | head -n 1)
  [ -n "$movies" ] && break
  sleep 0.1
done
check "\"Explore Movies\" shows a window of the folder Movies" test -n "$movies"
if [ -n "$movies" ]; then
  sleep 1; snap explore
  browser=$(xdotool getwindowpid "$movies" 2>/dev/null)
  command=$(tr '\0' ' ' < "/proc/$browser/cmdline" 2>/dev/null)
  folder=$(readlink "/proc/$browser/cwd" 2>/dev/null)
  check "it is the system's explorer on Movies of the medium ($command in $folder)" \
    bash -c '[[ "$1" =~ explorer\.exe\ +Movies\ *$ ]] && [ "$2" = "$3" ]' _ "$command" "$folder" "$work/cd"
fi
check "the program is still running" kill -0 "$menu_pid"
wine_end

# --- Close, Escape and the close box end the program with status 0 ----------------------------
check "the menu starts for Escape" start_menu
rest_pointer; sleep 0.4  # the keyboard goes where the pointer is
xdotool key Escape
wine_wait "$menu_pid"; status=$?
check "Escape ends the program with status 0 (got $status)" test "$status" = 0
wine_end

check "the menu starts for Close" start_menu
click 2
wine_wait "$menu_pid"; status=$?
check "\"Close\" ends the program with status 0 (got $status)" test "$status" = 0
wine_end

check "the menu starts for the close box" start_menu
probe close 10
wine_wait "$menu_pid"; status=$?
check "the close box (WM_SYSCOMMAND SC_CLOSE) ends the program with status 0 (got $status)" test "$status" = 0

# --- Nothing of Wine is left ------------------------------------------------------------------
wine_end
left=$(wine_leftovers | tr '\n' ' ')
check "no Wine process of the prefix remains (${left:-none})" test -z "$left"

echo "$passes passed, $failures failed (screenshots in $work)"
[ "$failures" -eq 0 ]
