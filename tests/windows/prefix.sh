#!/usr/bin/env bash
# Makes the Wine prefix of a build folder once (<build>/wine-prefix), for every test of the
# Windows program: a 32-bit prefix, without Mono or Gecko and without a prompt for them. A
# complete prefix is kept; an unfinished one (a run stopped halfway) is made again. Runs at the
# same time wait for each other on the lock beside the prefix (taken by wine.sh).
#   prefix.sh BUILD_DIR
set -uo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d /tmp/welcome-prefix.XXXXXX)
source "$(dirname "$0")/wine.sh"
trap 'wine_end; rm -rf "$work"' EXIT

if wine_prefix_complete; then
  echo "ok: the prefix $WINEPREFIX is there"
  exit 0
fi

rm -rf "$WINEPREFIX"
started=$(date +%s)
# No display: wineboot needs none, and shows nothing.
DISPLAY= wineboot -i > "$work/wineboot.log" 2>&1
status=$?
wine_end
if [ "$status" != 0 ] || [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/user.reg" ] ||
   [ ! -e "$WINEPREFIX/drive_c/windows/system32/user32.dll" ]; then
  echo "FAILED: wineboot -i (status $status) left no complete prefix:"
  cat "$work/wineboot.log"
  exit 1
fi
touch "$WINEPREFIX/.welcome-prefix-complete"
echo "ok: the prefix $WINEPREFIX was made in $(( $(date +%s) - started )) s"
left=$(wine_leftovers)
if [ -n "$left" ]; then
  echo "FAILED: Wine processes of the prefix remain: $left"
  exit 1
fi
