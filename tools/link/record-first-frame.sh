#!/usr/bin/env bash
# Records the functions the menu runs up to its first frame, the link's order of the program's
# code (tools/link/first-frame.txt, one symbol a line; cmake/FirstFrame.cmake hands it to
# ld.lld's --symbol-ordering-file): that code is laid out together at the start of .text, so
# that the kernel's 64 KiB fault-around windows over it hold little else, and the code never
# run before the first frame, the screen readers' bridge among it, lies after it, unread from a
# cold cache.
#
# The program of a build (<builddir>/bin/welcome, with its symbols) runs under Valgrind's
# callgrind on its own Xvfb at 96 dpi from a copy of the staged CD folder, with no session bus
# (the desktop's accessibility off, as it mostly is); once its window shows and a few seconds
# more (its first frame, drawn under callgrind, and a little rest), the functions it ran are
# dumped, and those of the program's own symbol table are listed, sorted by name.
#
# Usage: tools/link/record-first-frame.sh [builddir] [output]  (default: build and
# tools/link/first-frame.txt). Needs valgrind (apt-get install valgrind), Xvfb and xdotool.
# Record again when tests/medium/medium_lean.sh finds the list stale, and rebuild.
set -euo pipefail
export LC_ALL=C  # the list sorted byte by byte, as comm reads it
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/tools/link/first-frame.txt}
program="$build/bin/welcome"
for tool in valgrind callgrind_control Xvfb xdotool nm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "record-first-frame: $tool is not installed (valgrind: apt-get install valgrind)" >&2
    exit 2
  fi
done
if [ ! -x "$program" ] || [ ! -d "$build/cd" ]; then
  echo "record-first-frame: build the program first ($program and $build/cd)" >&2
  exit 2
fi

tmp=$(mktemp -d)
xvfb=
menu=
cleanup() {
  [ -n "$menu" ] && kill "$menu" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# The staged folder with the program that has its symbols in place of the stripped one.
mkdir "$tmp/cd"
for entry in "$build/cd"/* "$build/cd"/.[!.]*; do
  [ -e "$entry" ] && [ "$(basename "$entry")" != welcome ] && ln -s "$entry" "$tmp/cd/"
done
cp "$program" "$tmp/cd/welcome"

exec 3> "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
unset WELCOME_HEADLESS DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

(cd "$tmp/cd" && exec valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
   --callgrind-out-file="$tmp/callgrind.out" ./welcome >"$tmp/valgrind.log" 2>&1) &
menu=$!
if ! timeout 120 xdotool search --sync --onlyvisible --name 'Welcome' >/dev/null; then
  echo "record-first-frame: the menu's window did not show (see $tmp/valgrind.log)" >&2
  cat "$tmp/valgrind.log" >&2
  exit 1
fi
sleep 5  # its first frame, drawn under callgrind
callgrind_control --dump=first-frame "$menu" >/dev/null 2>&1  # the subshell became valgrind
for _ in $(seq 100); do compgen -G "$tmp/callgrind.out.*" >/dev/null && break; sleep 0.1; done
kill "$menu" 2>/dev/null || true
wait "$menu" 2>/dev/null || true
menu=
dump=$(compgen -G "$tmp/callgrind.out.*" | head -n 1)
if [ -z "$dump" ]; then
  echo "record-first-frame: callgrind wrote no dump" >&2
  exit 1
fi

# The program's functions that ran (callgrind marks recursion with 'N), by their symbols.
nm --defined-only "$program" | awk '$2 ~ /^[TtWw]$/ { print $3 }' | sort -u > "$tmp/functions"
awk '/^ob=/ { mine = ($0 ~ /\/welcome$/) } mine && /^fn=/ { sub(/^fn=/, ""); sub(/'"'"'[0-9]+$/, ""); print }' "$dump" |
  sort -u > "$tmp/ran"
comm -12 "$tmp/ran" "$tmp/functions" > "$out"
echo "record-first-frame: $(wc -l < "$tmp/ran") functions ran, $(wc -l < "$out") of the program's listed in $out"
