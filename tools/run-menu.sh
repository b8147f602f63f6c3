#!/usr/bin/env bash
# Runs the welcome menu from a copy of the staged CD folder, <builddir>/demo, whose demo
# stand-ins are native (the medium's own are Windows programs, which a Linux desktop runs only
# where Wine is set up). Without a display it runs the snapshot tool instead, which drives the
# same menu on the headless display and writes PNG pictures of it.
# Usage: tools/run-menu.sh [builddir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd_dir="$build/demo"
rm -rf "$cd_dir"
cp -a "$build/cd" "$cd_dir"
"$here/cd/native-standins.sh" "$cd_dir"
menu="$cd_dir/welcome"
snapshot="$build/bin/welcome-snapshot"
shots="$build/snapshots"

display_reachable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    xdpyinfo >/dev/null 2>&1
  else
    return 0
  fi
}

if display_reachable; then
  if [ -x "$menu" ]; then
    cd "$cd_dir"
    exec ./welcome
  fi
  echo "The menu program $menu is not built." >&2
  exit 1
fi

echo "No display can be reached (DISPLAY is ${DISPLAY:-unset})."
if [ -x "$snapshot" ]; then
  mkdir -p "$shots"
  echo "Running the snapshot tool on the headless display instead."
  "$snapshot" "$shots"
  echo "Snapshots of the menu are in $shots:"
  ls -1 "$shots"/*.png 2>/dev/null | sed 's/^/  /' || true
  exit 0
fi
echo "The snapshot tool ($snapshot) is not built yet; run 'make run' on a desktop," >&2
echo "or under Xvfb: xvfb-run -a make run" >&2
exit 1
