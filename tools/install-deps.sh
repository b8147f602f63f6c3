#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# With the argument "bench" it also installs the benchmark peers. xdg-utils brings the
# desktop's opener (xdg-open) that the shell hands folders and addresses to; x11-utils
# brings xdpyinfo (is a display there?) and xmessage (the stand-ins' notices); openbox is the
# window manager that the end-to-end tests run the menu under, as a user's desktop would;
# x11-xserver-utils brings xrdb (the dense screen's end-to-end test sets Xft.dpi with it).
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev
          fonts-dejavu-core fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick
          xdg-utils x11-utils x11-xserver-utils libx11-dev libxfixes-dev openbox)
if [ "${1:-}" = bench ]; then
  packages+=(libpixman-1-dev libopencv-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
