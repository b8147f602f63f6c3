#!/usr/bin/env bash
# The staged medium on a desktop that has nothing but the baseline every Linux desktop has:
# a bubblewrap root holding only the files of the Debian packages of the C library, the X11
# client libraries, dash and coreutils (no C++ runtime, SDL, FreeType, fontconfig, libpng,
# zlib or font), the medium read-only at /media/cd, an empty HOME, and the socket of a private
# Xvfb. The environment names a session bus and an accessibility bus, as a desktop's does, but
# the root has no libdbus: the menu's accessibility stays off and nothing changes. Started
# through its autorun.sh, the menu shows the same window, to the pixel, as the
# same medium started on the build machine; a button hands the medium's Windows stand-in to an
# opener that is not there and shows the failure box (a shell stand-in, where the medium has
# no Windows build, runs); "Explore Movies" without an opener shows the failure box; Escape ends it with status 0; nothing is written.
#   medium_e2e.sh BUILD_DIR
set -uo pipefail
# A machine that cannot make user namespaces (a container, a chroot) cannot hold the base
# root: the test says so and is skipped (CTest's SKIP_RETURN_CODE), it does not fail.
if ! probe=$(bwrap --unshare-all --dev /dev --proc /proc --ro-bind / / true 2>&1); then
  echo "SKIPPED: bubblewrap cannot make the namespaces of the base root here: ${probe:-no reason given}"
  exit 77
fi
build=$(cd "$1" && pwd)
medium="$build/cd"
. "$(dirname "$0")/checks.sh" medium
xvfb_pid=
menu_pid=
menus=()

at_exit() {  # no menu or X server outlives the test
  for pid in "${menus[@]}" $xvfb_pid; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in "${menus[@]}" $xvfb_pid; do kill -9 "$pid" 2>/dev/null; done
}

[ -x "$medium/welcome" ] && [ -x "$medium/autorun.sh" ] || { echo "FAILED: no staged medium in $medium"; exit 1; }

# --- The base root ---------------------------------------------------------------------------
# Every file the packages installed, laid out as a merged-/usr Debian system is. Nothing else:
# no ld.so.cache, no passwd, no fonts, no fontconfig configuration.
base_packages=(libc6 libx11-6 libx11-xcb1 libxcb1 libxau6 libxdmcp6 libbsd0 libmd0 libxext6 libxrender1
               libxcursor1 libxfixes3 libxi6 libxrandr2 libxss1 dash coreutils)
root="$work/root"
mkdir -p "$root/usr/bin" "$root/usr/sbin" "$root/usr/lib" "$root/usr/lib64"
for d in bin sbin lib lib64; do ln -s "usr/$d" "$root/$d"; done
# The machine may have other architectures' instances of a package too (i386 for wine32):
# take the installed one of its own architecture, or the one for all architectures.
arch=$(dpkg --print-architecture) || { echo "FAILED: dpkg cannot say the machine's architecture"; exit 1; }
: > "$work/listed"
for p in "${base_packages[@]}"; do
  instance=$(dpkg-query -W -f='${binary:Package} ${Architecture} ${db:Status-Abbrev}\n' "$p" 2>/dev/null |
             awk -v arch="$arch" '($2 == arch || $2 == "all") && $3 == "ii" { print $1; exit }')
  [ -n "$instance" ] || { echo "FAILED: the package $p ($arch) is not installed (tools/install-deps.sh)"; exit 1; }
  dpkg -L "$instance" >> "$work/listed" || { echo "FAILED: dpkg cannot list the files of $instance"; exit 1; }
done
while IFS= read -r path; do
  if [ -L "$path" ] || [ -f "$path" ]; then printf '%s\n' "${path#/}"; fi
done < "$work/listed" | sort -u > "$work/files"
tar -C / --no-recursion -cf - -T "$work/files" | tar -C "$root" --keep-directory-symlink -xf - ||
  { echo "FAILED: the base root could not be copied from this machine"; exit 1; }
interp=$(readelf -l "$medium/welcome" | sed -n 's/.*program interpreter: \(.*\)]$/\1/p')
[ -n "$interp" ] && [ -e "$root$interp" ] ||
  { echo "FAILED: the base root lacks the program's loader (${interp:-none named}): the C library is missing"; exit 1; }
mkdir -p "$root/media/cd" "$root/media/log" "$root/home/user" "$root/tmp" "$root/proc" "$root/dev"
check "the base root holds no font, fontconfig, SDL, FreeType, libpng, zlib or C++ runtime" \
  test -z "$(cd "$root" && find . \( -iname '*.ttf' -o -iname '*.otf' -o -iname '*.pcf*' -o -name 'fonts' \
    -o -name 'libfontconfig*' -o -name 'libSDL2*' -o -name 'libfreetype*' -o -name 'libpng*' -o -name 'libz.so*' \
    -o -name 'libstdc++*' -o -name 'libgcc_s*' \) -print -quit)"

# --- The screen ------------------------------------------------------------------------------
start_xvfb 1024x768x24
socket="/tmp/.X11-unix/X${DISPLAY#:}"

# Control rectangles in client pixels, from the same program on the headless display.
read_layout

mkdir -p "$work/home" "$work/tmp" "$work/log" "$work/host"
: > "$work/log/standin.log"

# start_menu HOW: HOW is "host" (the medium started on this machine), "traced" (the same under
# strace, every call that could write a file noted) or "root" (in the base root). Leaves the
# window's geometry and the start-up time in milliseconds.
start_menu() {
  local how=$1 began
  : > "$work/info"
  began=$(date +%s%N)
  if [ "$how" = host ]; then
    (cd "$work/host" && exec env HOME="$work/host" WELCOME_STANDIN_LOG="$work/log/host.log" "$medium/autorun.sh") &
    menu_pid=$!
  elif [ "$how" = traced ]; then
    (cd "$work/host" && exec strace -f -qq -o "$work/trace" -e trace="$write_calls" \
       env HOME="$work/host" "$medium/autorun.sh") &
    menu_pid=$!
  else
    bwrap --ro-bind "$root" / --ro-bind "$medium" /media/cd --bind "$work/log" /media/log \
      --bind "$work/home" /home/user --bind "$work/tmp" /tmp --ro-bind "$socket" "$socket" \
      --proc /proc --dev /dev --unshare-all --die-with-parent --clearenv \
      --setenv HOME /home/user --setenv PATH /usr/bin:/bin --setenv DISPLAY "$DISPLAY" \
      --setenv WELCOME_STANDIN_LOG /media/log/standin.log --chdir /home/user \
      --setenv DBUS_SESSION_BUS_ADDRESS unix:path=/tmp/no-bus --setenv AT_SPI_BUS_ADDRESS unix:path=/tmp/no-bus \
      --info-fd 4 /media/cd/autorun.sh 4> "$work/info" 2> "$work/root-stderr" &
    menu_pid=$!
  fi
  menus+=("$menu_pid")
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  startup_ms=$((($(date +%s%N) - began) / 1000000))
  [ -n "$window" ] || return 1
  client_rect "$window"
  sleep 0.5
}

program_pid() {  # the menu's process as this machine sees it (bwrap starts it under a reaper)
  local pid=$menu_pid
  if [ -s "$work/info" ]; then pid=$(sed -n 's/.*"child-pid": *\([0-9]*\).*/\1/p' "$work/info"); fi
  for _ in 1 2 3; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = welcome ] && break
    pid=$(cat /proc/"$pid"/task/*/children 2>/dev/null | awk '{print $1; exit}')
    [ -n "$pid" ] || break
  done
  echo "$pid"
}

peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$(program_pid)/status" 2>/dev/null; }




centre() { echo $((win_x + left[$1] + width[$1] / 2)) $((win_y + top[$1] + height[$1] / 2)); }

# The window at rest, the pointer away from every control.
window_picture() {  # window_picture FILE
  xdotool mousemove $((win_x + win_w / 2)) $((win_y + win_h - 20)); sleep 0.5
  import -window root "$work/screen.png" 2>/dev/null
  convert "$work/screen.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$1"
}

# The system calls that make, change or remove a file, and those that open one with the right
# to write.
write_calls=open,openat,openat2,creat,mkdir,mkdirat,mknod,mknodat,rename,renameat,renameat2,unlink,unlinkat
write_calls+=,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,fchownat,lchown,utimensat

# --- On the build machine --------------------------------------------------------------------
check "the medium starts on the build machine" start_menu host
host_w=$win_w; host_h=$win_h; host_ms=$startup_ms
window_picture "$work/host.png"
host_kb=$(peak_kb)
xdotool key Escape
wait_exit; status=$?
check "Escape ends it there with status 0 (got $status)" test "$status" = 0

# --- In the base root ------------------------------------------------------------------------
check "the medium starts through its autorun.sh in the base root" start_menu root
if [ -z "$window" ]; then
  echo "what the program said:"; cat "$work/root-stderr"
  summary
  exit 1
fi
root_ms=$startup_ms
check "its window has the size it has on the build machine ($win_w x $win_h, there $host_w x $host_h)" \
  test "$win_w" = "$host_w" -a "$win_h" = "$host_h"
window_picture "$work/root.png"
root_kb=$(peak_kb)
differ=$(compare -metric AE "$work/root.png" "$work/host.png" null: 2>&1)
check "its window shows the same pixels as on the build machine ($differ differ)" test "$differ" = 0
[ "${WELCOME_KEEP_PICTURES:-}" ] && cp "$work/root.png" "$work/host.png" "$WELCOME_KEEP_PICTURES/"

# click_for_box ID WHAT: a click on the control, then the failure box that WHAT shows (checked),
# which takes the keyboard and closes with Enter; then the menu's pause.
click_for_box() {
  read -r cx cy < <(centre "$1")
  xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
  wait_for_box
  check "$2 shows the failure box" test -n "$box"
  if [ -n "$box" ]; then
    check "the failure box takes the keyboard" wait_for_focus "$box"
    xdotool key Return; sleep 0.5
    check "Enter closes the box" test -z "$(xdotool search --onlyvisible --name '^Welcome To Quillmoor$' 2>/dev/null | grep -v "^$window\$")"
  fi
  sleep 5.5  # the menu's pause after a launch
}

if head -c 2 "$medium/Quillmoor/setup.exe" | grep -q '^MZ'; then
  # The medium's stand-ins are Windows programs: the menu hands them to the desktop's opener,
  # which the base root does not have (nor Wine).
  click_for_box 1000 "a Windows stand-in without an opener"
  check "and nothing ran" test ! -s "$work/log/standin.log"
else
  read -r cx cy < <(centre 1000)
  xdotool mousemove "$cx" "$cy"; sleep 0.3; xdotool click 1
  check "a button starts its stand-in from the medium" wait_for_line "$work/log/standin.log" "$(printf 'setup.exe\t/media/cd/Quillmoor')"
  sleep 5.5  # the menu's pause after a launch
fi

# "Explore Movies" goes to the desktop's opener, which the base root does not have.
click_for_box 1007 "\"Explore Movies\" without an opener"
check "the menu is still running" kill -0 "$menu_pid"
xdotool key Escape
wait_exit; status=$?
check "Escape ends the program with status 0 (got $status)" test "$status" = 0
check "it printed nothing ($(head -c 300 "$work/root-stderr"))" test ! -s "$work/root-stderr"
check "HOME is still empty ($(cd "$work/home" && find . -mindepth 1 | head -n 5 | tr '\n' ' '))" \
  test -z "$(find "$work/home" -mindepth 1 -print -quit)"
check "nothing was written to /tmp ($(cd "$work/tmp" && find . -mindepth 1 ! -path ./.X11-unix ! -path "./.X11-unix/X${DISPLAY#:}" | head -n 5 | tr '\n' ' '))" \
  test -z "$(cd "$work/tmp" && find . -mindepth 1 ! -path ./.X11-unix ! -path "./.X11-unix/X${DISPLAY#:}" -print -quit)"

# --- Every write, where the base root cannot show it ---------------------------------------------
# The base root lets the program write only to HOME and /tmp. The same medium on the build
# machine under strace: no call that creates, changes or removes a file, or opens one for
# writing, succeeds anywhere.
if strace -o /dev/null true 2>/dev/null; then
  check "the medium starts under strace" start_menu traced
  window_picture "$work/traced.png"
  differ=$(compare -metric AE "$work/traced.png" "$work/host.png" null: 2>&1)
  check "under strace it shows the same picture ($differ pixels differ)" test "$differ" = 0
  xdotool key Escape
  wait_exit; status=$?
  written=$(grep -vE '= -1 |^[0-9]+ +\+\+\+|^[0-9]+ +---' "$work/trace" |
            grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(creat|mkdir|mknod|rename|unlink|rmdir|link|symlink|truncate|chmod|fchmodat|chown|fchownat|lchown|utimensat)' |
            grep -vE '"/dev/(null|tty|pts/[0-9]+)"' | head -n 5)
  check "nothing is written anywhere ($written)" test -z "$written" -a "$status" = 0 -a -s "$work/trace"
  # The menu takes no text: SDL opens no X input method, whose local form reads the locale's
  # whole compose table at start (most of SDL's start-up).
  composed=$(grep -E 'open.*/Compose"' "$work/trace" | grep -v '= -1 ' | head -n 1)
  check "no compose table is read ($composed)" test -z "$composed"
else
  echo "strace cannot trace here: the system-call check of writes is left out"
fi

echo "start-up to a visible window: base root ${root_ms} ms, build machine ${host_ms} ms" \
     "(one run each, polled every 50 ms)"
echo "peak resident memory at rest: base root ${root_kb:-?} kB, build machine ${host_kb:-?} kB"
summary
