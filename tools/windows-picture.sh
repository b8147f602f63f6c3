#!/usr/bin/env bash
# The README's picture of the Windows program: the staged <builddir>/cd/welcome.exe under Wine
# on a private Xvfb, at rest, its client area (no window manager: Wine's frame is the desktop's
# to draw). Uses the build folder's Wine prefix (made by the tests; made here when missing).
# Usage: tools/windows-picture.sh [builddir] [outfile]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=${2:-docs/pictures/windows-wine.png}
exe="$build/cd/welcome.exe"
[ -f "$exe" ] || { echo "windows-picture: $exe is not built (make build)" >&2; exit 1; }
command -v wine >/dev/null && command -v Xvfb >/dev/null || { echo "windows-picture: needs wine and Xvfb" >&2; exit 1; }
export WINEPREFIX="$build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tmp=$(mktemp -d)
xvfb_pid=
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$tmp"' EXIT
exec 3> "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
# A Wine server of this prefix still running from before would keep its own display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
(cd "$build/cd" && exec wine welcome.exe) &
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "windows-picture: the menu did not show" >&2; exit 1; }
sleep 1
xdotool mousemove 0 0
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "The Windows program's picture: $out"
