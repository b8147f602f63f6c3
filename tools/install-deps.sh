#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# With the argument "bench" it also installs the benchmark peers. xdg-utils brings the
# desktop's opener (xdg-open) that the shell hands folders and addresses to; x11-utils
# brings xdpyinfo (is a display there?) and xmessage (the stand-ins' notices); openbox is the
# window manager that the end-to-end tests run the menu under, as a user's desktop would;
# x11-xserver-utils brings xrdb (the dense screen's end-to-end test sets Xft.dpi with it).
set -euo pipefail
packages=(cmake g++ make pkg-config libfreetype-dev libfontconfig-dev libpng-dev
          fonts-dejavu-core fonts-liberation fonts-liberation2 libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick
          xdg-utils x11-utils x11-xserver-utils libx11-dev libxfixes-dev openbox)
if [ "${1:-}" = bench ]; then
  packages+=(libpixman-1-dev libopencv-dev libxdamage-dev)
fi
# The program is linked to travel on a medium (tools/sdl/build-sdl.sh, cmake/Carried.cmake):
# SDL and FreeType are built from Debian's own source packages (tools/sdl, tools/freetype), so
# the machine's apt sources are given their deb-src twin when they have none (below); liblz4
# packs the program's large resources at build time (its decoder in the program is ours); the
# assets and snapshot tools and the benchmarks use the machine's FreeType, libpng and zlib. bubblewrap and the base packages of tests/medium/medium_e2e.sh let
# the test run the medium in a root of nothing but a desktop's baseline, strace shows that it
# writes nothing; xorriso makes the image.
# lld: LLVM's linker lays the program's code out in the order of tools/link/first-frame.txt
# (what runs up to the first frame first; cmake/FirstFrame.cmake).
packages+=(lld)
packages+=(zlib1g-dev libbrotli-dev liblz4-dev dpkg-dev libxext-dev libxrender-dev libxcursor-dev libxi-dev libxrandr-dev
           libxss-dev bubblewrap xorriso strace
           libc6 libx11-6 libx11-xcb1 libxcb1 libxau6 libxdmcp6 libbsd0 libmd0 libxext6 libxrender1
           libxcursor1 libxfixes3 libxi6 libxrandr2 libxss1 dash coreutils)
# Screen readers: the AT-SPI2 bridge is compiled against libdbus's headers (the library itself
# is opened at run time, from the user's system); its test runs at-spi2-core's bus launcher
# and registry under a private session bus (dbus-run-session) and reads the menu through
# libatspi from Python (python3-pyatspi), turning accessibility on with python3-dbus.
packages+=(libdbus-1-dev dbus-daemon dbus-bin at-spi2-core python3-pyatspi python3-dbus)
# The Windows program (welcome.exe): Debian's MinGW-w64 cross compiler for 32-bit Windows, and
# Wine to run its tests. wine32 is a package of the i386 architecture, which is added to dpkg
# here when the machine does not have it yet (said on the terminal; it changes what apt offers).
packages+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine64 wine32:i386)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
update=0

if ! { dpkg --print-architecture; dpkg --print-foreign-architectures; } | grep -qx i386; then
  echo "install-deps: adding the i386 architecture to dpkg (wine32, for the 32-bit Windows program's tests)"
  $sudo dpkg --add-architecture i386
  update=1
fi

# deb-src entries beside the machine's own deb entries, for `apt-get source libsdl2 freetype`.
if ! grep -Eqs '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
     /etc/apt/sources.list.d/*.sources; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/welcome-deb-src.sources >/dev/null
  elif grep -Eqs '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/welcome-deb-src.list >/dev/null
  fi
  update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ "$update" = 0 ] && exit 0
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
