#!/usr/bin/env bash
# What the medium's program carries is read from the disc before the menu shows, so it carries
# only what the menu uses: the staged program is at most 2.5 MB, and the program (before it is
# stripped for the medium) holds nothing of the parts left out: no PNG writer or reader, no
# zlib or brotli, no SDL audio, WAV loader, joystick, YUV conversion, RLE blitter, renderer or
# OpenGL loading, no SDL dynamic API table, no FreeType driver but TrueType's (no CFF,
# Type 1, PostScript names or Adobe glyph list), and the background picture packed; and that
# its code is laid out with what runs up to the first frame first, the bridge after it.
#   medium_lean.sh STAGED_PROGRAM PROGRAM
. "$(dirname "$0")/checks.sh" lean
staged=$1 program=$2
limit=2500000

size=$(stat -c %s "$staged")
check "the staged program is at most $limit bytes ($size)" [ "$size" -le "$limit" ]

symbols="$work/symbols"
if ! nm "$program" > "$symbols" || [ ! -s "$symbols" ]; then
  check "nm reads the program's symbols" false
  summary
  exit 1
fi
# Whole symbol names (or their start) of each part left out.
absent() {  # absent WHAT EXTENDED-REGEX
  check "no $1 in the program" sh -c '! grep -Eq " [TtDdRrBb] ($2)" "$3"' sh "$1" "$2" "$symbols"
}
absent "PNG code" 'png_'
absent "zlib" '(inflate|deflate|crc32|adler32)$'
absent "brotli" 'Brotli'
absent "SDL audio or WAV loader" 'SDL_(OpenAudio|AudioInit|LoadWAV_RW|MixAudioFormat)'
absent "SDL joystick or haptic" 'SDL_(JoystickOpen|HapticOpen|GameControllerOpen)$'
absent "SDL YUV conversion" 'SDL_ConvertPixels_YUV'
absent "SDL RLE blitter" 'SDL_RLE'
absent "SDL's specialised blitters" '(BlitNtoN|BlitNtoNKey|Blit_RGB888_RGB565|SDL_CalculateBlitA)$'
# SDL's renderer core stays (its window-texture fallback refers to it), but no renderer.
absent "SDL renderer" '(SW|GL|GLES2|VULKAN)_CreateRenderer$'
absent "OpenGL or EGL loading" '(X11_GL_LoadLibrary|X11_GLES_LoadLibrary|SDL_EGL_LoadLibrary)$'
absent "SDL dynamic API table" '(SDL_DYNAPI_entry|initialize_jumptable)'
absent "FreeType CFF or Type 1 driver" '(cff_driver_class|t1_driver_class|cf2_interpT2CharString)'
absent "Adobe glyph list" 'ft_adobe_glyph_list'
# The picture: no object the program holds comes near its 825 KB of pixels (the faces, linked
# in without a size, are not listed by size).
largest=$(nm -S --size-sort "$program" | tail -n 1)
largest_size=$((16#$(echo "$largest" | cut -d' ' -f2)))
check "no object of 512 KiB or more ($largest_size bytes: ${largest##* })" [ "$largest_size" -lt 524288 ]

# The code the menu runs up to its first frame lies together at the start of the program's
# code, in the order of tools/link/first-frame.txt (cmake/FirstFrame.cmake: ld.lld's symbol
# ordering), so that from a cold cache the kernel's 64 KiB windows over it hold little else;
# the code never run then follows it. Read from the program's symbols: the functions the
# list names span little more than their own bytes, and from the start of .text.
list="$(dirname "$0")/../../tools/link/first-frame.txt"
symbols_d="$work/symbols-decimal"
nm -t d -S --defined-only "$program" > "$symbols_d"
text_start=$((16#$(readelf -SW "$program" | sed -n 's/^ *\[ *[0-9]*\] \.text  *[A-Z]*  *\([0-9a-f]*\) .*/\1/p')))
# first last-end bytes entries stale: where the listed functions begin and end, their bytes,
# the list's entries and those that name no function of the program.
read -r first_start first_end first_bytes entries stale < <(awk -v list="$list" '
  BEGIN { while ((getline name < list) > 0) want[name] = 1 }
  NF == 4 && $3 ~ /^[TtWw]$/ && ($4 in want) {
    seen[$4] = 1; at = $1 + 0; size = $2 + 0
    if (!(at in placed)) { placed[at] = 1; bytes += size }
    if (start == "" || at < start) start = at
    if (at + size > end) end = at + size
  }
  END { for (name in want) { n++; if (!(name in seen)) gone++ }
        print start + 0, end + 0, bytes + 0, n + 0, gone + 0 }' "$symbols_d")
together=false
[ "$first_bytes" -gt 0 ] && [ "$first_start" -eq "$text_start" ] &&
  [ "$((first_end - first_start))" -le "$((first_bytes + first_bytes / 10))" ] && together=true
check "the first frame's functions lie together at the start of .text ($first_bytes bytes in $((first_end - first_start)))" $together
# An entry that names no function any more was renamed, inlined or is no longer linked: a list
# recorded once goes stale as the code changes, and a tenth of it gone asks for a new
# recording (tools/link/record-first-frame.sh).
current=false
[ "$entries" -gt 0 ] && [ "$((stale * 10))" -le "$entries" ] && current=true
check "the first-frame list names the program's functions: $stale of its $entries entries are stale (at most a tenth)" $current
# The screen readers' bridge runs nothing before the first frame but its installation and the
# look at the environment (with the desktop's accessibility off): the rest of its code (its
# namespace, a11y::atspi) lies after the first frame's.
read -r bridge_first bridge_rest bridge_early < <(awk -v list="$list" -v end="$first_end" '
  BEGIN { while ((getline name < list) > 0) want[name] = 1 }
  NF == 4 && $3 ~ /^[Tt]$/ && $4 ~ /4a11y5atspi/ {
    if ($4 in want) first += $2; else { rest += $2; if ($1 + 0 < end) early++ }
  }
  END { print first + 0, rest + 0, early + 0 }' "$symbols_d")
after=false
[ "$bridge_rest" -gt 0 ] && [ "$bridge_early" -eq 0 ] && after=true
check "the bridge's code lies after the first frame's ($bridge_rest bytes after, $bridge_first in it, $bridge_early functions among it)" $after
summary
