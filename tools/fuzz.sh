#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, -DWELCOME_FUZZ=ON, in build-fuzz/) and runs
# each for a while with libFuzzer, one after the other, starting from its seed corpus.
#
# Usage: tools/fuzz.sh [-t SECONDS] [-s SEED] [-o FOLDER] [-b BUILDDIR] [-m] [TARGET...]
#   -t SECONDS  time for each target (default 600)
#   -s SEED     libFuzzer's random seed (-seed=SEED; default: one of its own, printed in the log)
#   -o FOLDER   where the run keeps its files (default build-fuzz/fuzz-runs/<date-time>):
#               corpus/<target>/   the inputs found (the seed corpus is never written to)
#               crashes/<target>/  crash-, leak-, timeout- and oom- reproducers
#               logs/<target>.log  what libFuzzer printed
#               merged/<target>/   with -m: seeds and finds merged into a minimal set
#   -b BUILDDIR the build folder (default build-fuzz)
#   -m          merge each target's seeds and finds (-merge=1) into merged/<target>
#   TARGET      rc_script, bitmap, icon_group, dialog_template, version, dib, menu_session
#               (default: all)
# Prints, per target, the seconds run, the executions (libFuzzer's final stats), the size of
# the corpus and whether anything was found. Exits non-zero when anything was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
out=""
build="$root/build-fuzz"
merge=0
seed=()
while getopts "t:s:o:b:m" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    s) seed=(-seed="$OPTARG") ;;
    o) out=$OPTARG ;;
    b) build=$OPTARG ;;
    m) merge=1 ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all=(rc_script bitmap icon_group dialog_template version dib menu_session)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [ -d "$root/tests/fuzz/corpus/$t" ] || { echo "fuzz.sh: no target $t (known: ${all[*]})" >&2; exit 2; }
done

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DWELCOME_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j1 --target "${targets[@]/#/fuzz_}"

[ -n "$out" ] || out="$build/fuzz-runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out/logs"
out=$(cd "$out" && pwd)
echo "fuzz.sh: files of this run in $out"
export WELCOME_HEADLESS=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
summary=()
for t in "${targets[@]}"; do
  program=$(find "$build" -name "fuzz_$t" -type f -perm -u+x | head -n 1)
  seeds="$root/tests/fuzz/corpus/$t"
  mkdir -p "$out/corpus/$t" "$out/crashes/$t" "$out/work/$t"
  dict=()
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  echo "== $t: ${seconds} s"
  start=$(date +%s)
  # -jobs=1: the fuzzer runs in a child that writes fuzz-0.log in the working folder.
  (cd "$out/work/$t" && "$program" -max_total_time="$seconds" -jobs=1 -print_final_stats=1 -timeout=25 \
    -artifact_prefix="$out/crashes/$t/" "${seed[@]}" "${dict[@]}" "$out/corpus/$t" "$seeds" >/dev/null 2>&1) || true
  took=$(($(date +%s) - start))
  cat "$out/work/$t"/fuzz-*.log > "$out/logs/$t.log" 2>/dev/null || true
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | awk '{s += $2} END {print s + 0}')
  found=$(find "$out/crashes/$t" -type f | wc -l)
  if [ "$found" -eq 0 ] && grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|fuzz check failed' "$out/logs/$t.log"; then
    found=1
  fi
  if [ "$merge" -eq 1 ]; then
    rm -rf "$out/merged/$t"
    mkdir -p "$out/merged/$t"
    "$program" -merge=1 "$out/merged/$t" "$seeds" "$out/corpus/$t" >>"$out/logs/$t.merge.log" 2>&1 || true
  fi
  corpus=$(($(find "$out/corpus/$t" -type f | wc -l) + $(find "$seeds" -type f | wc -l)))
  verdict="nothing found"
  if [ "$found" -ne 0 ]; then
    verdict="FOUND $found (see $out/crashes/$t and $out/logs/$t.log)"
    status=1
  fi
  line=$(printf '%-16s %6s s %12s execs %6s inputs  %s' "$t" "$took" "$execs" "$corpus" "$verdict")
  echo "$line"
  summary+=("$line")
done
echo "== summary (corpus: seeds + new inputs)"
printf '%s\n' "${summary[@]}"
exit $status
