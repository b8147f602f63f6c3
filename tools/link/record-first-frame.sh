#!/usr/bin/env bash
# Records the code the menu runs up to its first frame, as the link's order of it
# (tools/link/first-frame.ld, which app/CMakeLists.txt hands to the program's link: that code
# is laid out together at the start of the program's code, so that the kernel's 64 KiB
# fault-around windows over it hold little else, and the code never run before the first
# frame, the screen readers' bridge among it, lies after it, unread from a cold cache).
#
# The program of a build (<builddir>/bin/welcome, with its symbols and its link map
# bin/welcome.map) runs under Valgrind's callgrind on its own Xvfb at 96 dpi from a copy of
# the staged CD folder, with no session bus (the desktop's accessibility off, as it mostly
# is); once its window shows, the functions it ran are dumped (the first frame and a few
# seconds of rest). Each of them is found in the link map: a function in a section of its own
# (-ffunction-sections) is listed by that section's name, any file or archive member; code in
# a shared section (.text of an object compiled without a section per function, as some of
# the C++ runtime's) by the section of that object.
#
# Usage: tools/link/record-first-frame.sh [builddir] [output]  (default: build and
# tools/link/first-frame.ld). Needs valgrind (apt-get install valgrind), Xvfb and xdotool.
# Record again when tests/medium/medium_lean.sh finds the list stale, and rebuild.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/tools/link/first-frame.ld}
program="$build/bin/welcome"
map="$program.map"
for tool in valgrind callgrind_control Xvfb xdotool python3 nm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "record-first-frame: $tool is not installed (valgrind: apt-get install valgrind)" >&2
    exit 2
  fi
done
if [ ! -x "$program" ] || [ ! -s "$map" ] || [ ! -d "$build/cd" ]; then
  echo "record-first-frame: build the program first ($program, its map $map and $build/cd)" >&2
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

nm --defined-only "$program" > "$tmp/symbols"
python3 - "$dump" "$tmp/symbols" "$map" "$out" <<'PY'
import re, sys
dump, symbols, mapfile, out = sys.argv[1:]

# The functions the program ran (its own object; callgrind marks recursion with 'N).
ran, ob = set(), ''
for line in open(dump, errors='replace'):
    if line.startswith('ob='):
        ob = line[3:].strip()
    elif line.startswith('fn=') and ob.endswith('/welcome'):
        ran.add(re.sub(r"'\d+$", '', line[3:].strip()))

addresses = set()
for line in open(symbols):
    parts = line.split()
    if len(parts) == 3 and parts[1] in 'TtWw' and parts[2] in ran:
        addresses.add(int(parts[0], 16))

# The input sections of the link map, with their place and their file.
sections = []
name = None
pattern = re.compile(r'^ (\.text[^ ]*)(?: +0x([0-9a-f]+) +0x([0-9a-f]+) +(.*))?$')
follow = re.compile(r'^ {16}0x([0-9a-f]+) +0x([0-9a-f]+) +(.*)$')
for line in open(mapfile, errors='replace'):
    line = line.rstrip('\n')
    m = pattern.match(line)
    if m:
        name = m.group(1)
        if m.group(2):
            sections.append((int(m.group(2), 16), int(m.group(3), 16), name, m.group(4)))
            name = None
        continue
    m = follow.match(line)
    if name and m:
        sections.append((int(m.group(1), 16), int(m.group(2), 16), name, m.group(3)))
    name = None

shared = {'.text', '.text.startup', '.text.hot', '.text.unlikely', '.text.exit'}
def file_pattern(path):
    # "dir/libx.a(member.o)" -> "*libx.a:member.o"; "dir/file.o" -> "*file.o"
    m = re.match(r'^(.*)\((.*)\)$', path)
    if m:
        return '*' + m.group(1).rsplit('/', 1)[-1] + ':' + m.group(2)
    return '*' + path.rsplit('/', 1)[-1]

statements = set()
for start, size, section, path in sections:
    if size and any(start <= a < start + size for a in addresses):
        if section in shared:
            statements.add('%s(%s)' % (file_pattern(path), section))
        elif re.fullmatch(r'[A-Za-z0-9_.$]+', section):
            statements.add('*(%s)' % section)

with open(out, 'w') as f:
    f.write('/* The code the menu runs up to its first frame (at 96 dpi, the desktop\'s accessibility\n'
            '   off), recorded by tools/link/record-first-frame.sh: the program\'s link lays it out\n'
            '   together before the rest of its code (app/CMakeLists.txt). An entry that names no\n'
            '   section any more places nothing; tests/medium/medium_lean.sh counts them. */\n')
    f.write('SECTIONS\n{\n  .text.first_frame :\n  {\n')
    for s in sorted(statements):
        f.write('    %s\n' % s)
    f.write('  }\n}\nINSERT BEFORE .text;\n')
print('record-first-frame: %d functions ran, %d sections listed in %s' % (len(ran), len(statements), out))
PY
