#!/usr/bin/env bash
# Builds the static FreeType the program links, once per build folder, from Debian's own source
# package (`apt-get source freetype`, with Debian's patches), as tools/sdl/build-sdl.sh does
# for SDL. Only what the carried faces need (platform/gdi/CarriedFaces.c: TrueType outlines)
# is built:
#   - the modules of ftmodule.h beside this script: the auto-hinter (the menu's text is
#     hinted lightly, which for TrueType outlines is the auto-hinter's work), the TrueType
#     driver, the SFNT tables and the anti-aliasing renderer (no CFF, Type 1, CID, PFR,
#     Type 42, Windows FNT, PCF or BDF driver, no PostScript name table or hinter, no
#     monochrome, SDF or SVG renderer);
#   - Debian's options (include/freetype/config/ftoption.h with Debian's patches: its
#     interpreter, renderer and hinting settings stay) less what such faces never use: compressed font
#     files (zlib, LZW, bzip2; WOFF and WOFF2 with brotli), PNG and colour glyphs, HarfBuzz
#     (Debian's library is built without it too, so the auto-hinter works alike),
#     PostScript glyph names and the Adobe glyph list, Mac resource forks, incremental loading,
#     OpenType variations, embedded bitmaps, and the FREETYPE_PROPERTIES variable (a user's
#     setting would otherwise change the menu's glyphs: the faces are to look the same on
#     every machine).
# Each function and datum has its own section, so the program's link keeps only what it calls,
# and the library is optimised for size (-Os): it draws each glyph of the menu once, the glyph
# cache of platform/gdi/Text.cpp keeps it, and what the program carries is read from the disc
# before the menu shows.
#
#   build-freetype.sh OUT C_COMPILER [JOBS]
# leaves OUT/install/{include/freetype2,lib/libfreetype.a}; a second run with the same source,
# options and module list does nothing.
set -euo pipefail
out=$1
cc=$2
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
stamp="$(cat "$here/build-freetype.sh" "$here/ftmodule.h" | sha256sum | cut -c1-16) $cc"
if [ -f "$out/install/lib/libfreetype.a" ] && [ "$(cat "$out/stamp" 2>/dev/null)" = "$stamp" ]; then
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/src" "$out/obj" "$out/install/lib"
cd "$out/src"
if ! apt-get source -qq freetype >/dev/null 2>"$out/fetch.log"; then
  cat "$out/fetch.log" >&2
  echo "build-freetype.sh: could not fetch Debian's freetype source package (run tools/install-deps.sh," >&2
  echo "which adds deb-src entries for the machine's apt sources)" >&2
  exit 1
fi
src=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'freetype-*' | head -n 1)
inc="$out/install/include/freetype2"
mkdir -p "$inc"
cp -r "$src/include/." "$inc/"
cp "$here/ftmodule.h" "$inc/freetype/config/ftmodule.h"
option="$inc/freetype/config/ftoption.h"
# Each option turned off must be one that Debian's file sets: a changed file stops the build.
for o in FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB \
         FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS \
         FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
         TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES \
         TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
  grep -q "^#define $o\\b" "$option" || { echo "build-freetype.sh: $o is not set in Debian's ftoption.h" >&2; exit 1; }
  sed -i "s|^#define $o\\b.*|#undef $o|" "$option"
done
# Never used by such faces, and left off by Debian's file already; kept off should it change.
for o in FT_CONFIG_OPTION_USE_BZIP2 FT_CONFIG_OPTION_USE_PNG FT_CONFIG_OPTION_USE_HARFBUZZ \
         FT_CONFIG_OPTION_USE_BROTLI FT_CONFIG_OPTION_SYSTEM_ZLIB; do
  sed -i "s|^#define $o\\b.*|#undef $o|" "$option"
done
grep -q '^#define TT_CONFIG_OPTION_SUBPIXEL_HINTING  2' "$option" ||
  { echo "build-freetype.sh: Debian's ftoption.h no longer sets the v40 interpreter" >&2; exit 1; }
sources=(base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbitmap.c base/ftglyph.c
         base/ftsynth.c base/ftbbox.c autofit/autofit.c truetype/truetype.c sfnt/sfnt.c smooth/smooth.c)
flags=(-Os -fPIC -ffunction-sections -fdata-sections -DFT2_BUILD_LIBRARY -I"$inc" -I"$src/src")
objs=()
running=0
for s in "${sources[@]}"; do
  o="$out/obj/$(echo "$s" | tr / _).o"
  objs+=("$o")
  "$cc" "${flags[@]}" -c "$src/src/$s" -o "$o" 2>"$o.log" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
for o in "${objs[@]}"; do
  [ -f "$o" ] || { cat "$o.log" >&2; echo "build-freetype.sh: $(basename "$o" .o) did not compile" >&2; exit 1; }
done
ar rcs "$out/install/lib/libfreetype.a" "${objs[@]}"
cp "$src/LICENSE.TXT" "$src/docs/FTL.TXT" "$out/install/" 2>/dev/null || true
echo "$stamp" > "$out/stamp"
