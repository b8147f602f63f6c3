#!/usr/bin/env bash
# The Windows program from a copy of the staged CD folder under Wine, as a screen reader and a
# keyboard user meet it. winaccess reads each window of the menu as a reader does
# (AccessibleObjectFromWindow, then get_accRole, get_accName and get_accDescription of the
# client object) and which control has the focus; it also tries the system's annotation
# service on a window of its own first, which says whether this system's readers are told
# what a program annotates. Where they are, every visible icon button must be named by its
# title and described by the text beside it, the link must be a link and Close a push button;
# where they are not (Wine 8 answers E_NOTIMPL to every annotation), what the system says
# by itself is checked, and the icon buttons must still have no window text. winannotations,
# the menu itself with the program's annotation server, then says what the server answers for
# each window, which is checked on any system.
# Then the keyboard: from Close, Tab visits the shown buttons and the link down the page and
# comes back to Close, the focus mark showing on the focused control only; Enter on a focused
# button starts its stand-in. Screenshots and logs stay in <build>/windows_access.
#   access.sh BUILD_DIR WINDOWS_TOOLS_DIR
set -uo pipefail
build=$(readlink -f "$1")
tools=$(readlink -f "$2")
work="$build/windows_access"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine.sh"
trap 'wine_cleanup; rm -rf "$work/cd"' EXIT

wine_need_files "$build/cd/welcome.exe" "$tools/access/winaccess.exe" "$tools/probe/winprobe.exe" \
  "$tools/annotations/winannotations.exe"
wine_stage_medium
cp "$tools/access/winaccess.exe" "$tools/probe/winprobe.exe" "$work/"
export WELCOME_STANDIN_LOG="$(winepath_of "$work/standin.log")"
: > "$work/standin.log"
wine_start_xvfb 1024x768x24

# tool NAME ARGS...: a console tool's lines without the console's carriage returns
tool() { local name=$1; shift; wine "$work/$name.exe" "$@" 2>> "$work/tools.stderr" | tr -d '\r'; }

# --- The system's annotation service, on a window of winaccess's own ---------------------------
tool winaccess annotate > "$work/annotate.txt"
sed 's/^/  annotate: /' "$work/annotate.txt"
check "winaccess tried the annotation service ($(grep -c '^call ' "$work/annotate.txt") calls)" \
  grep -qE '^honoured (yes|no)$' "$work/annotate.txt"
honoured=no
grep -qx 'honoured yes' "$work/annotate.txt" && honoured=yes

# --- What a reader is told about the menu --------------------------------------------------------
wine_start "$work" "$work/cd/welcome.exe"
menu_pid=$wine_pid
tool winaccess menu 30 > "$work/access.txt"
declare -A shown role name description results
# Fields apart at the tabs, empty ones kept (read joins runs of a white-space separator).
while IFS=$'\037' read -r kind id class state r n d h; do
  [ "$kind" = window ] || continue
  [ "$id" = -1 ] && continue   # the labels without an id of their own
  shown[$id]=$state role[$id]=$r name[$id]=$n description[$id]=$d results[$id]=$h
done < <(tr '\t' '\037' < "$work/access.txt")
sed 's/^/  read: /' "$work/access.txt"
if [ -z "${shown[top]:-}" ] || [ -z "${shown[1005]:-}" ]; then
  fail "winaccess read the menu: $(cat "$work/access.txt" "$work/tools.stderr")"
  exit 1
fi
bad=$(awk -F'\t' '$1 == "window" && $4 == "visible" && $8 !~ /^0x00000000 0x00000000 /' "$work/access.txt")
check "each shown window of the menu gives its client object and its role (S_OK)${bad:+: $bad}" test -z "$bad"
check "the menu is named by its caption (\"${name[top]}\")" test "${name[top]}" = "Welcome To Quillmoor"
check "Close is named \"Close\" (\"${name[2]}\")" test "${name[2]}" = "Close"
check "the link is named by its text (\"${name[1005]}\")" test "${name[1005]}" = "www.quillmoor.example"

product="Installs Quillmoor and Grablet, along with all of the online documentation. Also installs DirectX Media and HTML help, if required. (20MB disk space required)"
rows=("1000|Install Quillmoor|$product"
      "1004|Install QuickTime|Allows Quillmoor to create and play QuickTime movies"
      "1006|Install Tutorial|Copies the files required for the tutorial movie to your hard disk. (50MB required)"
      "1007|Explore Movies|Opens the folder on the CD which contains sample movies")
if [ "$honoured" = yes ]; then
  for row in "${rows[@]}"; do
    IFS='|' read -r id title text <<< "$row"
    check "button $id is a push button (role ${role[$id]})" test "${role[$id]}" = 0x2b
    check "button $id is named by its title (\"${name[$id]}\")" test "${name[$id]}" = "$title"
    check "button $id is described by the text beside it (\"${description[$id]}\")" test "${description[$id]}" = "$text"
  done
  check "Close is a push button (role ${role[2]})" test "${role[2]}" = 0x2b
  check "the link is a link (role ${role[1005]})" test "${role[1005]}" = 0x1e
  check "the menu is a dialog (role ${role[top]})" test "${role[top]}" = 0x12
else
  echo "NOTE: this system's readers are not told what a program annotates (winaccess annotate: honoured no);" \
       "the icon buttons' names and descriptions and the annotated roles are not checked here"
  # Its own answer for a button is the window text: the icon buttons keep theirs empty (they
  # would paint it as a caption).
  for row in "${rows[@]}"; do
    IFS='|' read -r id title text <<< "$row"
    check "button $id has no window text of its own (the system names it \"${name[$id]}\")" test -z "${name[$id]}"
  done
fi
check "the program still runs after the reader's questions" kill -0 "$menu_pid"

# --- What the program's annotation server answers ------------------------------------------------
# winannotations is the menu itself with the program's server, asking it directly for each
# window: what a reader is told wherever annotations are honoured, Wine or not.
wine_end
cp "$tools/annotations/winannotations.exe" "$work/cd/"
(cd "$work/cd" && wine winannotations.exe 2>> "$work/tools.stderr" | tr -d '\r') > "$work/served.txt"
rm -f "$work/cd/winannotations.exe"
sed 's/^/  served: /' "$work/served.txt"
declare -A srole sname sdescription
while IFS=$'\037' read -r kind id class state r n d; do
  [ "$kind" = window ] && [ "$id" != -1 ] && { srole[$id]=$r sname[$id]=$n sdescription[$id]=$d; }
done < <(tr '\t' '\037' < "$work/served.txt")
check "the server answered for the menu ($(grep -c '^window' "$work/served.txt") windows)" test -n "${srole[top]:-}"
for row in "${rows[@]}"; do
  IFS='|' read -r id title text <<< "$row"
  check "served: button $id is a push button named \"$title\" (${srole[$id]:-} \"${sname[$id]:-}\")" \
    test "${srole[$id]:-}" = 0x2b -a "${sname[$id]:-}" = "$title"
  check "served: button $id is described by the text beside it (\"${sdescription[$id]:-}\")" \
    test "${sdescription[$id]:-}" = "$text"
done
check "served: Close is a push button named \"Close\" (${srole[2]:-} \"${sname[2]:-}\")" \
  test "${srole[2]:-}" = 0x2b -a "${sname[2]:-}" = Close
check "served: the link is a link named by its text (${srole[1005]:-} \"${sname[1005]:-}\")" \
  test "${srole[1005]:-}" = 0x1e -a "${sname[1005]:-}" = "www.quillmoor.example"
check "served: the menu is a dialog named by its caption (${srole[top]:-} \"${sname[top]:-}\")" \
  test "${srole[top]:-}" = 0x12 -a "${sname[top]:-}" = "Welcome To Quillmoor"
check "served: the hidden DirectX button is left to the system (${srole[1002]:-} \"${sname[1002]:-}\")" \
  test "${srole[1002]:-}" = - -a -z "${sname[1002]:-}"
labelled=$(awk -F'\t' '$1 == "window" && $3 == "Static" && $4 == "visible" && $6 == "Install QuickTime"' "$work/served.txt")
check "served: a title is a label (${labelled:-none})" grep -qP '\t0x29\t' <<< "$labelled"

# The menu again, for the keyboard.
wine_start "$work" "$work/cd/welcome.exe"
menu_pid=$wine_pid

# --- The keyboard ------------------------------------------------------------------------------
# The controls' rectangles (screen coordinates) from winprobe, for the pictures.
declare -A ctl_l ctl_t ctl_r ctl_b
tool winprobe menu 10 > "$work/menu.txt"
while read -r key id state l t r b; do
  [ "$key" = control ] && [ "$state" = visible ] && { ctl_l[$id]=$l ctl_t[$id]=$t ctl_r[$id]=$r ctl_b[$id]=$b; }
done < "$work/menu.txt"
if [ -z "${ctl_b[1005]:-}" ] || [ -z "${ctl_b[2]:-}" ]; then
  fail "winprobe read the controls: $(cat "$work/menu.txt" "$work/tools.stderr")"
  exit 1
fi
crop() {  # crop NAME ID: the control's pixels in the last shot, to NAME.png; the link's with the
          # 2 pixels around it (its focus frame is drawn on the dialog, around it)
  local m=0
  [ "$2" = 1005 ] && m=2
  convert "$work/screen.png" \
    -crop "$(( ctl_r[$2] - ctl_l[$2] + 2 * m ))x$(( ctl_b[$2] - ctl_t[$2] + 2 * m ))+$(( ctl_l[$2] - m ))+$(( ctl_t[$2] - m ))" \
    +repage "$work/$1.png"
}
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }
focused() { tool winaccess focus 5 | awk -F'\t' '$1 == "focus" { print $2 }'; }
# Without a window manager the X keyboard follows the pointer: it rests on the menu's picture,
# away from the controls.
xdotool mousemove $(( (ctl_l[2] + ctl_l[1000]) / 2 )) $(( ctl_b[2] - 2 ))
sleep 0.5
start=$(focused)
check "the focus starts on Close (control ${start:-none})" test "$start" = 2
order=(1000 1004 1006 1007 1005 2)
shot; cp "$work/screen.png" "$work/tab-0.png"
for id in "${order[@]}"; do crop "rest-$id" "$id"; done
previous=2
step=0
for id in "${order[@]}"; do
  step=$((step + 1))
  xdotool key Tab; sleep 0.4
  now=$(focused)
  check "Tab $step moves the focus from $previous to $id (control ${now:-none})" test "$now" = "$id"
  shot; cp "$work/screen.png" "$work/tab-$step.png"
  if [ "$id" != 2 ]; then
    crop "focus-$id" "$id"
    n=$(differ "rest-$id" "focus-$id")
    check "the focus mark shows on $id ($n pixels differ from it at rest)" test "${n:-0}" -gt 0 2>/dev/null
  fi
  # (The link's frame, drawn on the dialog around the link, covers the last row of the Movies
  # button's rectangle: that one is looked at again when the focus is back on Close.)
  if [ "$previous" != 2 ] && [ "$id" != 1005 ]; then
    crop "after-$previous" "$previous"
    n=$(differ "rest-$previous" "after-$previous")
    check "and leaves $previous as it was ($n pixels differ)" test "$n" = 0
  fi
  previous=$id
done
for id in "${order[@]}"; do
  [ "$id" = 2 ] && continue
  crop "back-$id" "$id"
  n=$(differ "rest-$id" "back-$id")
  check "with the focus back on Close, $id is as it was before the keyboard was used ($n pixels differ)" test "$n" = 0
done
# Enter on a focused button runs its command: Tab from Close onto the product's button.
xdotool key Tab; sleep 0.4
now=$(focused)
check "Tab from Close comes to the product's button again (control ${now:-none})" test "$now" = 1000
xdotool key Return
check "Enter on the focused button starts Quillmoor\\setup.exe in its folder" \
  wait_for_line "$work/standin.log" "setup.exe	$(winepath_of "$work/cd/Quillmoor")"
check "the program still runs" kill -0 "$menu_pid"

# --- Nothing of Wine is left ---------------------------------------------------------------------
wine_end
left=$(wine_leftovers | tr '\n' ' ')
check "no Wine process of the prefix remains (${left:-none})" test -z "$left"

echo "$passes passed, $failures failed (logs and screenshots in $work)"
[ "$failures" -eq 0 ]
