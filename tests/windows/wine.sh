# What the tests of the Windows program under Wine share; sourced by them after they set
# `work` (their own folder) and `build` (the Linux build folder). It brings in
# tests/e2e/common.sh (check, pass, fail, start_xvfb, shot, pixel, wait_for_line ...).
#
#   wine_env                 the prefix of the build folder and quiet Wine (called on source)
#   wine_lock [SECONDS]      waits (600 s at most) for the prefix's lock and holds it until
#                            the script ends (called on source)
#   wine_prefix_complete     true when the prefix exists and was made to the end
#   wine_start_xvfb [WxHxD]  a private Xvfb (default 1024x768x24); sets DISPLAY and xvfb_pid
#   wine_start DIR EXE [ARG...]
#                            runs a Windows program in the background with DIR as its
#                            working directory; sets wine_pid (the program's own process)
#                            and appends it to wine_pids
#   wine_wait [PID [SECONDS]] the exit status of a program started with wine_start (default:
#                            the last one, 20 s); 124 when it does not end in time (it is
#                            then killed)
#   wine_run [ARG...]        runs a Windows console program in the foreground (its standard
#                            output is the program's)
#   winepath_of UNIX_PATH    the Windows path of a Unix path (Z:\...)
#   wine_leftovers           the pids of the processes whose environment has this prefix
#   wine_end                 ends every Wine process of the prefix and waits for the server
#   wine_cleanup             wine_end, then the Xvfb; installed as the EXIT trap by
#                            wine_trap (a script with its own trap calls it from there)

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.sh"

# One script of the prefix at a time, also across ctest runs in the same build folder (another
# run's wine_end would end this one's programs): sourcing takes the lock beside the prefix on
# fd 9 and holds it until the script ends. What the script starts does not inherit it.
wine_lock() {
  [ -n "${wine_locked:-}" ] && return 0
  exec 9> "$build/wine-prefix.lock"
  if ! flock -w "${1:-600}" 9; then
    echo "FAILED: another test of $build/wine-prefix held its lock for ${1:-600} s"
    exit 1
  fi
  wine_locked=1
}

wine() { command wine "$@" 9>&-; }
wineserver() { command wineserver "$@" 9>&-; }
wineboot() { command wineboot "$@" 9>&-; }

wine_env() {
  export WINEPREFIX="$build/wine-prefix"
  export WINEARCH=win32            # welcome.exe is a 32-bit program: no 64-bit half needed
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko, and no prompt for them
  unset WINELOADER WINESERVER
}
wine_env
wine_lock

xvfb_pid=
wine_pid=
wine_pids=()

wine_prefix_complete() {
  [ -f "$WINEPREFIX/.welcome-prefix-complete" ] && [ -f "$WINEPREFIX/system.reg" ] &&
    [ -f "$WINEPREFIX/user.reg" ] && [ -e "$WINEPREFIX/drive_c/windows/system32/user32.dll" ]
}

wine_start_xvfb() {
  start_xvfb "${1:-1024x768x24}" 9>&-
}

wine_start() {
  local dir=$1; shift
  (cd "$dir" || exit 1; exec 9>&-; exec wine "$@") &
  wine_pid=$!
  wine_pids+=("$wine_pid")
}

wine_wait() {
  local pid=${1:-$wine_pid} limit=${2:-20} status
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; return $status; fi
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 124
}

wine_run() {
  wine "$@"
}

winepath_of() {
  local path
  path=$(readlink -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

wine_leftovers() {
  # A Wine process runs one of Wine's own programs (the loader wine or wine64, the preloader,
  # wineserver or wineserver64) and has the prefix in its environment.
  local environ pid exe
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}; pid=${pid%/environ}
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case "${exe##*/}" in wine*) ;; *) continue ;; esac
    { tr '\0' '\n' < "$environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; } 2>/dev/null && echo "$pid"
  done
  return 0
}

wine_end() {
  [ -d "$WINEPREFIX" ] || return 0
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  local pid
  for pid in "${wine_pids[@]}"; do wait "$pid" 2>/dev/null; done
  wine_pids=()
  return 0
}

wine_cleanup() {
  wine_end
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
}

wine_trap() {
  trap 'wine_cleanup; rm -rf "$work"' EXIT
}

wine_need_files() {
  if ! wine_prefix_complete; then
    echo "FAILED: no complete Wine prefix in $WINEPREFIX (the test windows_prefix makes it)"
    exit 1
  fi
  local file
  for file in "$@"; do
    if [ ! -f "$file" ]; then echo "FAILED: $file is missing"; exit 1; fi
  done
}

wine_stage_medium() {
  cp -a "$build/cd" "$work/cd"
  stub_opener
}
