#!/usr/bin/env bash
# Runs a scripted menu session under Valgrind's memcheck: the snapshot tool drives the real
# program on the headless display (at rest, each visible button hovered and pressed, the link
# hovered, the failure box) while memcheck watches every read, write and free, and checks for
# leaks at the end. System libraries' lifelong blocks are suppressed by tools/valgrind.supp.
#
# Usage: tools/valgrind.sh [builddir]   (default: build; needs <builddir>/bin/welcome-snapshot)
# Keeps the whole report in <builddir>/valgrind/memcheck.log and prints its summary lines.
# Exits 0 when memcheck found no error and no definite or indirect leak, 99 when it did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
snapshot="$build/bin/welcome-snapshot"
if [ ! -x "$snapshot" ]; then
  echo "valgrind.sh: $snapshot is not built" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind.sh: valgrind is not installed (apt-get install valgrind)" >&2
  exit 2
fi

out="$build/valgrind"
mkdir -p "$out"
log="$out/memcheck.log"
rm -rf "$out/snapshots"

status=0
WELCOME_HEADLESS=1 valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect \
  --error-exitcode=99 --num-callers=40 --suppressions="$root/tools/valgrind.supp" \
  --log-file="$log" "$snapshot" "$out/snapshots" >/dev/null || status=$?

# The summary: the leak lines and the error count.
sed -n -e 's/^==[0-9]*== //' -e '/LEAK SUMMARY:/,/suppressed:/p' -e '/ERROR SUMMARY:/p' "$log"
if [ "$status" -ne 0 ]; then
  echo "valgrind.sh: memcheck exited with $status; the report is $log" >&2
fi
exit "$status"
