#!/usr/bin/env bash
# What the medium's program carries is read from the disc before the menu shows, so it carries
# only what the menu uses: the staged program is at most 2.5 MB, and the program (before it is
# stripped for the medium) holds nothing of the parts left out: no PNG writer or reader, no
# zlib or brotli, no SDL audio, WAV loader, joystick, YUV conversion, RLE blitter, renderer or
# OpenGL loading, no SDL dynamic API table, no FreeType driver but TrueType's (no CFF,
# Type 1, PostScript names or Adobe glyph list), and the background picture packed.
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
summary
