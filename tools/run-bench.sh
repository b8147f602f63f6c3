#!/usr/bin/env bash
# Runs every benchmark program of a benchmark build (make bench) and keeps what each printed
# in <builddir>/bench-results/. Usage: tools/run-bench.sh [builddir] [extra benchmark flags]
# The menu's figures need the snapshot tool of the same build (it times whole runs of it).
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
shift || true
results="$build/bench-results"
mkdir -p "$results"
export WELCOME_HEADLESS=1

run() {  # run NAME PROGRAM [flags...]
  local name=$1 program=$2
  shift 2
  if [ ! -x "$program" ]; then
    echo "== $name: $program is not built" >&2
    return 1
  fi
  echo "== $name"
  "$program" "$@" | tee "$results/$name.txt"
}

status=0
run raster "$build/bench/raster/raster_bench" "$@" || status=1
run dib "$build/bench/dib/dib_bench" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@" || status=1
run menu "$build/bench/menu/bench_menu" "$@" || status=1

# An idle menu on a real display: the CPU time the program uses in 5 s of rest after its
# first frame, read from the kernel's account of the process (clock ticks).
if command -v Xvfb >/dev/null && [ -x "$build/cd/welcome" ]; then
  echo "== idle"
  tmp=$(mktemp -d)
  exec 3> "$tmp/display"
  # Large enough for the menu at 192 dpi (the desktop benchmark starts it at 96, 144 and 192).
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  (cd "$tmp" && DISPLAY=":$(head -n 1 "$tmp/display")" WELCOME_HEADLESS= exec "$build/cd/welcome") &
  menu=$!
  sleep 2
  ticks() { awk '{print $14 + $15}' "/proc/$menu/stat"; }
  before=$(ticks)
  sleep 5
  after=$(ticks)
  echo "idle menu: $((after - before)) clock ticks of CPU in 5 s (of $(getconf CLK_TCK) a second)" |
    tee "$results/idle.txt"
  kill "$menu" 2>/dev/null || true
  wait "$menu" 2>/dev/null || true
  # The display's Present of a full frame at 96, 144 and 192 dpi, on that server.
  DISPLAY=":$(head -n 1 "$tmp/display")" WELCOME_HEADLESS= run display "$build/bench/display/bench_display" \
    --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    "$@" || status=1
  # Start-up to the first painted window on the same display, beside its peers.
  if [ -x "$build/bench/desktop/desktop_bench" ]; then
    echo "== desktop"
    DISPLAY=":$(head -n 1 "$tmp/display")" WELCOME_HEADLESS= "$build/bench/desktop/desktop_bench" \
      --benchmark_enable_random_interleaving=true "$@" |
      tee "$results/desktop.txt" || status=1
  fi
  # What the disc must read before the menu shows: the program's file resident at its first
  # painted frame from a cold page cache, beside the program of before a change when
  # WELCOME_BENCH_OLD_MENU names it (a copy of an earlier build/cd/welcome).
  if [ -x "$build/bench/medium/medium_bench" ]; then
    echo "== medium"
    DISPLAY=":$(head -n 1 "$tmp/display")" WELCOME_HEADLESS= "$build/bench/medium/medium_bench" \
      --benchmark_enable_random_interleaving=true "$@" |
      tee "$results/medium.txt" || status=1
  fi
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
fi
echo "Results are in $results"
exit $status
