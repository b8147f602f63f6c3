#!/usr/bin/env bash
# What the staged program asks of the machine that runs it: only the C library (no symbol
# newer than GLIBC_2.34) and the X11 client libraries, linked or loaded at run time (libdbus
# too, for screen readers, when there); no C++
# runtime, SDL, FreeType, fontconfig, libpng or zlib of the machine; no font file; stripped.
#   medium_floor.sh PROGRAM
set -uo pipefail
program=$1
. "$(dirname "$0")/checks.sh" floor

[ -x "$program" ] || { echo "FAILED: no program $program"; exit 1; }
floor=2.34
# The C library's own objects, and the X11 client libraries every desktop has.
baseline='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|ld-linux-x86-64\.so\.2|libX11\.so\.6|libX11-xcb\.so\.1|libxcb\.so\.1|libXext\.so\.6|libXrender\.so\.1|libXcursor\.so\.1|libXfixes\.so\.3|libXi\.so\.6|libXrandr\.so\.2|libXss\.so\.1)$'

needed=$(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}')
foreign=$(echo "$needed" | grep -Ev "$baseline" | tr '\n' ' ')
check "it needs only the C library and X11 client libraries ($(echo $needed))" test -z "$foreign"

# Libraries it may load at run time (SDL loads the X11 ones by name): baseline ones, and
# libdbus-1.so.3, which it opens only when the desktop's accessibility is on and does without
# (medium_e2e runs it in a root without libdbus).
optional='^(libdbus-1\.so\.3)$'
loaded=$(strings -a "$program" | grep -Eo '^lib[A-Za-z0-9_+-]+\.so(\.[0-9]+)*$' | sort -u)
foreign=$(echo "$loaded" | grep -Ev "$baseline" | grep -Ev "$optional" | tr '\n' ' ')
check "what it may load at run time is baseline too, or optional ($(echo $loaded))" test -z "$foreign"

versions=$(objdump -T "$program" | grep -Eo '\((GLIBC|GLIBCXX|CXXABI|GCC)_[0-9.]+\)' | tr -d '()' | sort -u -V)
newest=$(echo "$versions" | grep '^GLIBC_' | sed 's/^GLIBC_//' | sort -V | tail -n 1)
too_new=$(objdump -T "$program" | awk '{for (i = 1; i <= NF; i++) if ($i ~ /^\(?GLIBC_[0-9.]+\)?$/) {v = $i; gsub(/[()]/, "", v); print v, $NF}}' |
  while read -r v sym; do
    n=${v#GLIBC_}
    [ "$(printf '%s\n%s\n' "$n" "$floor" | sort -V | tail -n 1)" != "$floor" ] && echo "$sym@$v"
  done | tr '\n' ' ')
check "no symbol of the C library newer than GLIBC_$floor (newest: GLIBC_$newest${too_new:+; too new: $too_new})" \
  test -z "$too_new" -a -n "$newest"
check "no symbol of a C++ or compiler runtime of the machine" test -z "$(echo "$versions" | grep -E '^(GLIBCXX|CXXABI|GCC)_')"
check "it names no font file or font folder of the machine" \
  test -z "$(strings -a "$program" | grep -E '/usr/share/fonts|\.ttf$|fonts\.conf' | head -n 3)"
check "it is stripped" test -z "$(readelf -S -W "$program" | grep -E ' \.(symtab|debug_[a-z]+) ')"
echo "$(stat -c %s "$program") bytes"
summary
