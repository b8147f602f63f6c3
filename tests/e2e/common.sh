# What the end-to-end scripts share; sourced by them, after they set `work` (their folder) and
# `build` (the build folder).

failures=0
passes=0
pass() { passes=$((passes + 1)); echo "ok: $*"; }
fail() { failures=$((failures + 1)); echo "FAILED: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

# start_xvfb WxHxD: a private Xvfb on a display it picks itself; sets xvfb_pid and DISPLAY.
# It must not reset when its last client leaves (a menu that ended): a menu started meanwhile
# could not connect, and the resource database set with xrdb would be forgotten.
start_xvfb() {
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then echo "FAILED: Xvfb did not start"; exit 1; fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# A copy of the staged CD folder in $work/cd, the desktop's opener replaced by one that writes
# what it gets to $work/opener.log, and the stand-ins recording their starts in
# $work/standin.log.
stage_cd() {
  cp -a "$build/cd" "$work/cd"
  mkdir -p "$work/bin"
  cat > "$work/bin/xdg-open" <<EOS
#!/bin/sh
printf '%s\n' "\$@" >> "$work/opener.log"
EOS
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
  export WELCOME_STANDIN_LOG="$work/standin.log"
  : > "$work/opener.log"
  : > "$work/standin.log"
}

# Control rectangles in client pixels, from the same program on the headless display: the
# arrays left, top, width and height by control id, and client_w, client_h.
declare -A left top width height
read_layout() {
  while read -r id l t w h; do
    if [ "$id" = client ]; then client_w=$l; client_h=$t; continue; fi
    left[$id]=$l; top[$id]=$t; width[$id]=$w; height[$id]=$h
  done < <(WELCOME_HEADLESS=1 "$build/bin/welcome-snapshot" --layout)
}
