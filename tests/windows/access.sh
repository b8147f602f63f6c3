#!/usr/bin/env bash
# The Windows program from a copy of the staged CD folder under Wine, as a screen reader and a
# keyboard user meet it. winaccess, a client in another process, reads the menu through MSAA as
# a reader does (AccessibleObjectFromWindow, AccessibleChildren, the IAccessible of each
# control): names, roles, descriptions, states, default actions, the link's address, locations
# (against the windows' own rectangles, read by gdicount), navigation, hit testing, the focus,
# the hidden row. Then: a thousand calls of every kind, with the program's objects, their
# references and the GDI handles counted before and after; seven Tabs, with the focus and state
# events the client hears in reading order and the focus mark on the focused control only
# (screenshots); Enter on the product's button; the default actions of the link (the address
# reaches the desktop's opener) and of "Install Quillmoor" (its stand-in starts); the failure
# box read, pressed, and its kept references told that they are disconnected, its objects gone;
# a title's new text renaming its button; the menu closed through Close's default action under
# references kept, which then fail without harm; and the menu without OLEACC.
# Screenshots and logs stay in <build>/windows_access.
#   access.sh BUILD_DIR WINDOWS_TOOLS_DIR
set -uo pipefail
build=$(readlink -f "$1")
tools=$(readlink -f "$2")
work="$build/windows_access"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine.sh"
trap 'wine_cleanup; rm -rf "$work/cd" "$work/bin"' EXIT

wine_need_files "$build/cd/welcome.exe" "$tools/access/winaccess.exe" "$tools/gdicount/gdicount.exe"
wine_stage_medium
rm -f "$work/cd/QuickTime/QuickTimeInstaller.exe"   # its button shows the failure box
cp "$tools/access/winaccess.exe" "$tools/gdicount/gdicount.exe" "$work/"
export WELCOME_STANDIN_LOG="$(winepath_of "$work/standin.log")"
: > "$work/standin.log"
wine_start_xvfb 1024x768x24

# tool NAME ARGS...: a console tool's lines without the console's carriage returns
tool() { local name=$1; shift; wine "$work/$name.exe" "$@" 2>> "$work/tools.stderr" | tr -d '\r'; }
field() { awk -F'\t' -v key="$1" -v n="$2" '$1 == key { print $n; exit }' "$3"; }  # field KEY N FILE

wine_start "$work" "$work/cd/welcome.exe"
menu_pid=$wine_pid

# --- The tree a reader reads -------------------------------------------------------------------
tool winaccess tree > "$work/tree.txt"
sed 's/^/  tree: /' "$work/tree.txt"
declare -A role name description states action value location results
order=()
while IFS=$'\037' read -r kind id r n d s a v l h; do
  [ "$kind" = object ] || continue
  [ "$id" != top ] && order+=("$id")
  [ "$id" = -1 ] && continue   # the labels without an id of their own
  role[$id]=$r name[$id]=$n description[$id]=$d states[$id]=$s action[$id]=$a value[$id]=$v
  location[$id]=$l results[$id]=$h
done < <(tr '\t' '\037' < "$work/tree.txt")
if [ -z "${role[top]:-}" ] || [ -z "${role[1005]:-}" ]; then
  fail "winaccess read the menu: $(cat "$work/tree.txt" "$work/tools.stderr")"
  exit 1
fi
bad=$(awk -F'\t' '$1 == "object" && $10 != "0x00000000 0x00000000 0x00000000 0x00000000"' "$work/tree.txt")
check "every object answers its name, role, state and location (S_OK)${bad:+: $bad}" test -z "$bad"

product="Installs Quillmoor and Grablet, along with all of the online documentation. Also installs DirectX Media and HTML help, if required. (20MB disk space required)"
# id | role | name | description | states | default action | value
rows=("top|0x12|Welcome To Quillmoor||none||"
      "1000|0x2b|Install Quillmoor|$product|focusable|Press|"
      "1004|0x2b|Install QuickTime|Allows Quillmoor to create and play QuickTime movies|focusable|Press|"
      "1006|0x2b|Install Tutorial|Copies the files required for the tutorial movie to your hard disk. (50MB required)|focusable|Press|"
      "1007|0x2b|Explore Movies|Opens the folder on the CD which contains sample movies|focusable|Press|"
      "2|0x2b|Close||focusable focused|Press|"
      "1005|0x1e|www.quillmoor.example||focusable linked|Jump|http://www.quillmoor.example"
      "1009|0x29|Install QuickTime||none||")
for row in "${rows[@]}"; do
  IFS='|' read -r id r n d s a v <<< "$row"
  got="${role[$id]:-}|${name[$id]:-}|${description[$id]:-}|${states[$id]:-}|${action[$id]:-}|${value[$id]:-}"
  check "$id: role $r, \"$n\", states \"$s\", action \"$a\"${d:+, described}${v:+, value $v} (read: $got)" \
    test "$got" = "$r|$n|$d|$s|$a|$v"
done

# Locations: the windows' own rectangles (gdicount, GetWindowRect), inside the client area.
tool gdicount "Welcome To Quillmoor" --controls > "$work/controls.txt"
read -r _ cl ct cr cb < <(grep '^client ' "$work/controls.txt")
check "the menu's client object covers its client area (${location[top]})" \
  test "${location[top]}" = "0 0 $((cr - cl)) $((cb - ct))"
for id in 1000 1004 1006 1007 2 1005 1009; do
  read -r l t r b < <(awk -v id="$id" '$1 == id { print $2, $3, $4, $5 }' "$work/controls.txt")
  check "$id is where its window is (${location[$id]})" test "${location[$id]}" = "$((l - cl)) $((t - ct)) $((r - l)) $((b - t))"
done

# The children in reading order, the same through every way a reader walks them.
children="${order[*]}"
check "AccessibleChildren gives the ${#order[@]} controls the menu shows ($(field children 2 "$work/tree.txt") children)" \
  test "$(field children 2 "$work/tree.txt")|$(field children 3 "$work/tree.txt")" = "${#order[@]}|0x00000000"
check "the controls are read top to bottom, the product's title and button first, the link last ($children)" \
  test "${order[0]} ${order[1]} ${order[-1]}" = "1003 1000 1005"
for walk in navigate hit; do
  got=$(awk -F'\t' -v key="$walk" '$1 == key { $1 = ""; print substr($0, 2) }' OFS=' ' "$work/tree.txt")
  check "$walk visits the same controls in the same order ($got)" test "$got" = "$children"
done
parents=$(awk -F'\t' '$1 == "parent" { for (i = 2; i <= NF; ++i) if ($i != "top") print $i }' "$work/tree.txt")
check "every control's parent is the menu${parents:+ (not: $parents)}" test -z "$parents"
check "the menu's focus is Close ($(field focus 2 "$work/tree.txt"))" test "$(field focus 2 "$work/tree.txt")" = 2
hidden=$(awk -F'\t' '$1 == "window" && $2 == 1002 { print $4 }' "$work/tree.txt")
check "the hidden DirectX button is left out, and the system says it is invisible (${hidden:-not read})" \
  grep -qw invisible <<< "$hidden"

# --- A thousand calls of every kind ------------------------------------------------------------
# 48 rounds over the menu and its 20 child windows: every reading call at least 1,008 times.
tool winaccess soak 48 > "$work/soak.txt"
sed 's/^/  soak: /' "$work/soak.txt"
before=$(awk -F'\t' '$2 == "before" { print $3, $4, $5 }' "$work/soak.txt")
after=$(awk -F'\t' '$2 == "after" { print $3, $4, $5 }' "$work/soak.txt")
read -r objects references gdi <<< "$before"
check "the program counts its objects, their references and its GDI handles (${before:-none})" \
  test "${objects:-0}" -gt 0 -a "${references:-0}" -ge "${objects:-1}" -a "${gdi:-0}" -gt 0
check "after $(field calls 2 "$work/soak.txt") calls: objects, references and GDI handles as before ($before -> ${after:-none})" \
  test "$after" = "$before"

# --- The keyboard, and the focus events a reader hears -----------------------------------------
declare -A ctl_l ctl_t ctl_r ctl_b
while read -r id l t r b; do
  [ -n "${b:-}" ] && { ctl_l[$id]=$((l)) ctl_t[$id]=$t ctl_r[$id]=$r ctl_b[$id]=$b; }
done < <(grep -v '^client ' "$work/controls.txt" | awk 'NF == 5')
crop() {  # crop NAME ID: the control's pixels in the last shot, to NAME.png; the link's with the
          # 2 pixels around it (its focus frame is drawn on the dialog, around it)
  local m=0
  [ "$2" = 1005 ] && m=2
  convert "$work/screen.png" \
    -crop "$(( ctl_r[$2] - ctl_l[$2] + 2 * m ))x$(( ctl_b[$2] - ctl_t[$2] + 2 * m ))+$(( ctl_l[$2] - m ))+$(( ctl_t[$2] - m ))" \
    +repage "$work/$1.png"
}
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }
focused() { tool winaccess tree | awk -F'\t' '$1 == "focus" { print $2 }'; }
# Without a window manager the X keyboard follows the pointer: it rests on the menu's picture,
# away from the controls.
xdotool mousemove $(( (ctl_l[2] + ctl_l[1000]) / 2 )) $(( ctl_b[2] - 2 ))
tab=(1000 1004 1006 1007 1005 2)
tool winaccess events $(( ${#tab[@]} + 1 )) 90 > "$work/events.txt" &
events_pid=$!
for _ in $(seq 100); do grep -q '^ready' "$work/events.txt" && break; sleep 0.1; done
shot; cp "$work/screen.png" "$work/tab-0.png"
for id in "${tab[@]}"; do crop "rest-$id" "$id"; done
previous=2
step=0
for id in "${tab[@]}"; do
  step=$((step + 1))
  xdotool key Tab; sleep 0.4
  now=$(focused)
  check "Tab $step moves the focus from $previous to $id (the menu's focus: ${now:-none})" test "$now" = "$id"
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
for id in "${tab[@]}"; do
  [ "$id" = 2 ] && continue
  crop "back-$id" "$id"
  n=$(differ "rest-$id" "back-$id")
  check "with the focus back on Close, $id is as it was before the keyboard was used ($n pixels differ)" test "$n" = 0
done
# Enter on a focused button runs its command: Tab from Close onto the product's button.
xdotool key Tab; sleep 0.4
now=$(focused)
check "Tab from Close comes to the product's button again (the menu's focus: ${now:-none})" test "$now" = 1000
wait "$events_pid"
sed 's/^/  events: /' "$work/events.txt"
heard=$(awk -F'\t' '$1 == "focus" { printf "%s%s", sep, $2 "=" $4; sep = " " }' "$work/events.txt")
expected=$(for id in "${tab[@]}" 1000; do printf '%s=%s ' "$id" "${name[$id]}"; done)
check "the reader hears one focus event for each Tab, in reading order, with the control's name ($heard)" \
  test "$heard" = "${expected% }"
# Close, a push button, is made the default while it has the focus (the dialog manager's
# BM_SETSTYLE), and no longer once the focus leaves it: the program tells of both.
changes=$(awk -F'\t' '$1 == "state" { printf "%s%s", sep, $2; sep = " " }' "$work/events.txt")
check "the reader hears Close's default state come and go (state changes of: ${changes:-none})" test "$changes" = "2 2"
xdotool key Return
check "Enter on the focused button starts Quillmoor\\setup.exe in its folder" \
  wait_for_line "$work/standin.log" "setup.exe	$(winepath_of "$work/cd/Quillmoor")"

# --- Default actions ---------------------------------------------------------------------------
: > "$work/standin.log"
tool winaccess do "www.quillmoor.example" > "$work/do.txt"
tool winaccess do "Install Quillmoor" >> "$work/do.txt"
sed 's/^/  do: /' "$work/do.txt"
check "the reader's calls return S_OK ($(cut -f3 "$work/do.txt" | paste -sd' '))" \
  test "$(cut -f3 "$work/do.txt" | paste -sd' ')" = "0x00000000 0x00000000"
check "the link's default action hands http://www.quillmoor.example to the desktop's opener" \
  bash -c 'for _ in $(seq 80); do grep -qxE "http://www\.quillmoor\.example/?" "$1" && exit 0; sleep 0.1; done; exit 1' _ "$work/opener.log"
check "\"Install Quillmoor\"'s default action starts Quillmoor\\setup.exe in its folder" \
  wait_for_line "$work/standin.log" "setup.exe	$(winepath_of "$work/cd/Quillmoor")"

# --- The failure box, and references kept after it went ----------------------------------------
menu_count=$(tool winaccess count | cut -f3-4)
tool winaccess do "Install QuickTime" > /dev/null
tool winaccess box > "$work/box.txt"
sed 's/^/  box: /' "$work/box.txt"
box_text=$(awk -F'\t' '$1 == "object" && $3 == "0x29" { print $4 }' "$work/box.txt")
check "the box is an alert named \"Welcome To Quillmoor\", described by its text" \
  grep -qP '^object\ttop\t0x8\tWelcome To Quillmoor\tUnable to Install QuickTime' "$work/box.txt"
check "its text is read (\"$box_text\")" grep -q '^Unable to Install QuickTime' <<< "$box_text"
check "its OK is the focused default push button, pressed" \
  grep -qP '^object\t1\t0x2b\tOK\t\tfocusable focused default\tPress\t' "$work/box.txt"
check "its default action closed it ($(field gone 2 "$work/box.txt"))" test "$(field gone 2 "$work/box.txt")" = yes
after=$(awk -F'\t' '$1 == "after" { print $3, $4 }' "$work/box.txt" | sort -u | paste -sd' ')
check "the references kept are told RPC_E_DISCONNECTED, the program still runs ($after)" \
  test "$after" = "0x80010108 0x80010108" -a -n "$(kill -0 "$menu_pid" 2>/dev/null && echo up)"
read_count=$(awk -F'\t' '$2 == "read" { print $3 }' "$work/box.txt")
released=$(awk -F'\t' '$2 == "released" { print $3 "\t" $4 }' "$work/box.txt")
check "the box's objects were made (${read_count:-?} with the menu's) and went with it: objects and references as before (${menu_count//	/ } -> ${released//	/ })" \
  test -n "$menu_count" -a "$released" = "$menu_count" -a "${read_count:-0}" -gt "${menu_count%%	*}"

# --- A title renamed --------------------------------------------------------------------------
# The product's button is named by its title: when the title's text changes, the reader is told
# that the button's name changed, and reads the new one.
tool winaccess rename 1003 "Install Quillmoor Now" > "$work/rename.txt"
sed 's/^/  rename: /' "$work/rename.txt"
renamed=$(awk -F'\t' '$1 == "name" && $2 == 1000 { print $3 "|" $4 }' "$work/rename.txt")
check "a new title renames its button, and the reader hears of it (${renamed:-no event for 1000})" \
  test "$renamed" = "0x2b|Install Quillmoor Now"

# --- The menu closed under kept references -------------------------------------------------------
tool winaccess closed > "$work/closed.txt"
sed 's/^/  closed: /' "$work/closed.txt"
check "Close's default action ends the program ($(field ended 2 "$work/closed.txt"))" \
  test "$(field ended 2 "$work/closed.txt")" = yes
# The server's process is gone: COM answers for it, one of the documented "no such object"
# errors (disconnected, not connected, the server died or is unavailable).
odd=$(awk -F'\t' '$1 == "after" { print $3; print $4 }' "$work/closed.txt" |
      grep -vxE '0x80010108|0x800401fd|0x80010007|0x80010012|0x800706ba' | sort -u | paste -sd' ')
check "every reference kept fails as disconnected ($(awk -F'\t' '$1 == "after"' "$work/closed.txt" | wc -l) asked${odd:+; not: $odd})" \
  test -z "$odd" -a "$(grep -c '^after' "$work/closed.txt")" -gt 2
wine_wait "$menu_pid" 10
status=$?
check "the program ended with status 0 ($status)" test "$status" = 0

# --- Without the accessibility runtime ----------------------------------------------------------
# OLEACC refused to the program (a system without it): the menu runs as before, and readers get
# the system's own objects.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;oleacc=d" wine_start "$work" "$work/cd/welcome.exe"
menu_pid=$wine_pid
tool winaccess tree > "$work/tree-without.txt"
system=$(awk -F'\t' '$1 == "object" && $2 == "top" { print $3 "|" $4 }' "$work/tree-without.txt")
check "without OLEACC the menu comes up, and the system's own object answers for it: a client window (${system:-none})" \
  test "${system%%|*}" = 0xa
xdotool mousemove $(( (ctl_l[2] + ctl_l[1000]) / 2 )) $(( ctl_b[2] - 2 )) key Escape
wine_wait "$menu_pid" 10
status=$?
check "and Escape ends it with status 0 ($status)" test "$status" = 0

# --- Nothing of Wine is left ---------------------------------------------------------------------
wine_end
left=$(wine_leftovers | tr '\n' ' ')
check "no Wine process of the prefix remains (${left:-none})" test -z "$left"

echo "$passes passed, $failures failed (logs and screenshots in $work)"
[ "$failures" -eq 0 ]
