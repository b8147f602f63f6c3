#!/usr/bin/env bash
# Builds the static SDL2 the program links, once per build folder, from Debian's own source
# package (`apt-get source libsdl2`, tools/install-deps.sh sees to the deb-src entries).
# Only what the menu uses is built: video through the X11 driver (with XInput2, XRandR,
# Xcursor, Xfixes, XShape and the screen saver extension; the X11 client libraries are loaded
# at run time, as SDL does: they are on every desktop), events, timers, threads, loadso.
# Nothing of audio, joysticks, haptics, HID, sensors, power, the renderer, OpenGL, GLES,
# Vulkan, Wayland, KMS/DRM, D-Bus, IBus or udev: the program presents through the window's
# surface only, so it never reaches a graphics driver or the session bus, and nothing it
# carries loads a library outside the C library and the X11 client libraries.
#
#   build-sdl.sh OUT C_COMPILER [JOBS]
# leaves OUT/install/{include/SDL2,lib/libSDL2.a}; a second run with the same source, options
# and patches does nothing. The patches beside this script are applied to Debian's source:
#   x11-title-without-locale.patch  the window's title reaches the window manager also on a
#                                   machine without Xlib's locale database (libx11-data); an
#                                   ASCII title is written without opening that database.
#   x11-input-method-hint.patch     a program that takes no text can keep SDL from opening
#                                   the X input method (SDL_VIDEO_X11_INPUT_METHOD=0), which
#                                   parses the locale's whole compose table at start.
#   static-without-dynapi.patch     SDL_LINKED_IN_WITHOUT_DYNAMIC_API leaves out the dynamic
#                                   API's table of every entry point, which would keep all of
#                                   SDL in the program whatever it calls.
# The switches leave some of SDL compiled all the same (the audio core and its WAV loader,
# the joystick and haptic cores, the dummy drivers); the library is built with a section per
# function and datum, without the dynamic API, and as SDL_LEAN_AND_MEAN (no RLE blitter, no
# YUV conversions, no software renderer, and only SDL's generic blitter), so that the
# program's link (--gc-sections) keeps only what the menu reaches. The display writes the
# window surface's pixels itself on the desktops of today (32-bit XRGB); only on a desktop of
# another pixel format (16-bit, BGR) does SDL_ConvertPixels convert them, with the generic
# blitter: slower there than SDL's specialised ones, the same pixels. It is optimised for size
# (MinSizeRel): nothing of SDL is on the menu's hot paths (it presents through the window
# surface, whose pixels the display writes itself), and what the program carries is read from
# the disc before the menu shows.
set -euo pipefail
out=$1
cc=$2
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
# What decides the library: this script, its patches and the compiler.
stamp="$(cat "$here/build-sdl.sh" "$here"/*.patch | sha256sum | cut -c1-16) $cc"
if [ -f "$out/install/lib/libSDL2.a" ] && [ "$(cat "$out/stamp" 2>/dev/null)" = "$stamp" ]; then
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/src"
cd "$out/src"
if ! apt-get source -qq libsdl2 >/dev/null 2>"$out/fetch.log"; then
  cat "$out/fetch.log" >&2
  echo "build-sdl.sh: could not fetch Debian's libsdl2 source package (run tools/install-deps.sh," >&2
  echo "which adds deb-src entries for the machine's apt sources)" >&2
  exit 1
fi
src=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
for p in "$here"/*.patch; do
  patch -s -d "$src" -p1 < "$p" || { echo "build-sdl.sh: $(basename "$p") does not apply" >&2; exit 1; }
done
off=(AUDIO RENDER JOYSTICK HAPTIC HIDAPI POWER FILESYSTEM SENSOR LOCALE MISC
     OPENGL OPENGLES VULKAN WAYLAND KMSDRM DBUS IBUS RPI VIVANTE OFFSCREEN DUMMYVIDEO
     DUMMYAUDIO DISKAUDIO ALSA JACK ESD PIPEWIRE PULSEAUDIO ARTS NAS SNDIO OSS LIBSAMPLERATE
     X11_XDBE SHARED TEST TESTS CCACHE RPATH WERROR)
on=(VIDEO X11 X11_SHARED X11_XCURSOR X11_XINPUT X11_XFIXES X11_XRANDR X11_XSCRNSAVER X11_XSHAPE
    EVENTS TIMERS THREADS LOADSO ATOMIC CPUINFO FILE STATIC STATIC_PIC)
cflags="-ffunction-sections -fdata-sections -DSDL_LINKED_IN_WITHOUT_DYNAMIC_API -DSDL_LEAN_AND_MEAN=1"
args=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_COMPILER=$cc" "-DCMAKE_C_FLAGS=$cflags" -DCMAKE_INSTALL_PREFIX="$out/install"
      -DCMAKE_INSTALL_LIBDIR=lib -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON
      -DCMAKE_POSITION_INDEPENDENT_CODE=ON
      # Found on the build machine otherwise, and loaded at run time by what they bring.
      -DHAVE_LIBUDEV_H=OFF -DHAVE_IBUS_IBUS_H=OFF -DHAVE_FCITX=OFF -DHAVE_LIBDECOR_H=OFF)
for o in "${off[@]}"; do args+=("-DSDL_$o=OFF"); done
for o in "${on[@]}"; do args+=("-DSDL_$o=ON"); done
cmake -S "$src" -B "$out/build" "${args[@]}" >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out/build" -j"$jobs" >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; exit 1; }
cmake --install "$out/build" >"$out/install.log" 2>&1 || { cat "$out/install.log" >&2; exit 1; }
echo "$stamp" > "$out/stamp"
