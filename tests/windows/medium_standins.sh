#!/usr/bin/env bash
# The medium's stand-ins are Windows programs. The Linux menu on it hands a program of another
# system's format to the desktop's opener: where the desktop has Wine set up (an opener that
# runs .exe files with wine), the stand-in runs, in its own folder; where it has not (an opener
# that knows no program for it), the menu shows its failure box.
#   medium_standins.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/welcome-standins.XXXXXX")
source "$(dirname "$0")/wine.sh"
menu_pid=
trap '[ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null; wine_cleanup; rm -rf "$work"' EXIT

[ -x "$build/cd/welcome" ] && [ -f "$build/cd/Quillmoor/setup.exe" ] || { echo "FAILED: no staged medium in $build/cd"; exit 1; }
check "the medium's stand-in is a Windows program" \
  bash -c 'head -c 2 "$1" | grep -q "^MZ"' _ "$build/cd/Quillmoor/setup.exe"
cp -a "$build/cd" "$work/cd"
wine_start_xvfb 1024x768x24
read_layout
mkdir -p "$work/bin"
export WELCOME_STANDIN_LOG
WELCOME_STANDIN_LOG=$(winepath_of "$work/standin.log")
: > "$work/standin.log"
export PATH="$work/bin:$PATH"

centre() { echo $((win_x + left[$1] + width[$1] / 2)) $((win_y + top[$1] + height[$1] / 2)); }
start_menu() {
  (cd "$work" && exec "$work/cd/welcome" 2> "$work/stderr") &
  menu_pid=$!
  find_window "$menu_pid" || { echo "no menu window; the program said: $(cat "$work/stderr")"; return 1; }
  sleep 0.5
  client_rect "$window"
}
end_menu() {
  xdotool windowfocus --sync "$window" key Escape 2>/dev/null
  wait_exit
}
box_shown() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -qv "^$window\$" && return 0
    sleep 0.1
  done
  return 1
}

# --- A desktop with Wine set up: its opener runs Windows programs with wine -----------------
cat > "$work/bin/xdg-open" <<'EOS'
#!/bin/sh
case "$1" in
  *.exe|*.EXE) exec wine "$1" ;;
  *) exit 4 ;;
esac
EOS
chmod +x "$work/bin/xdg-open"
check "the Linux menu starts from the medium" start_menu
if [ -n "$window" ]; then
  read -r x y < <(centre 1000)
  xdotool mousemove "$x" "$y" click 1
  check "through Wine, \"Install Quillmoor\" runs the Windows stand-in in its folder" \
    wait_for_line "$work/standin.log" "setup.exe	$(winepath_of "$work/cd/Quillmoor")"
  sleep 5.5  # the pause after a launch
  end_menu
  check "the menu ends with status 0" test $? = 0
fi

# --- A desktop without it: no program for a Windows program -----------------------------------
cat > "$work/bin/xdg-open" <<'EOS'
#!/bin/sh
exit 4
EOS
: > "$work/standin.log"
check "the Linux menu starts again" start_menu
if [ -n "$window" ]; then
  read -r x y < <(centre 1004)
  xdotool mousemove "$x" "$y" click 1
  if box_shown; then
    pass "without Wine, \"Install QuickTime\" shows the failure box"
    check "and nothing ran" test ! -s "$work/standin.log"
  else
    fail "without Wine, \"Install QuickTime\" shows the failure box"
  fi
  kill "$menu_pid" 2>/dev/null
  wait "$menu_pid" 2>/dev/null
  menu_pid=
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
