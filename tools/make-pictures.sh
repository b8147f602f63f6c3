#!/usr/bin/env bash
# Makes the README's pictures of the menu: runs the snapshot tool of a build on the headless
# display and keeps its framed shots (at rest, a button hovered, the link hovered, the failure
# box, the keyboard's focus on a button and on the link) under the names the README shows; and
# the menu drawn at 150 % and the focus marks at 200 %, as on desktops set to those densities.
# Usage: tools/make-pictures.sh [builddir] [outdir]
set -euo pipefail
build=${1:-build}
out=${2:-docs/pictures}
tool="$build/bin/welcome-snapshot"
if [ ! -x "$tool" ]; then
  echo "make-pictures: $tool is not built (make build)" >&2
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
WELCOME_HEADLESS=1 "$tool" "$tmp" >/dev/null
WELCOME_HEADLESS=1 "$tool" --dpi 144 "$tmp/144" >/dev/null
WELCOME_HEADLESS=1 "$tool" --dpi 192 "$tmp/192" >/dev/null
mkdir -p "$out"
cp "$tmp/framed-menu.png" "$out/menu.png"
cp "$tmp/framed-hover-product.png" "$out/button-hovered.png"
cp "$tmp/framed-hover-link.png" "$out/link-hovered.png"
cp "$tmp/framed-failure-box.png" "$out/failure-box.png"
cp "$tmp/framed-focus-product.png" "$out/focus-button.png"
cp "$tmp/144/framed-menu.png" "$out/menu-150.png"
cp "$tmp/192/framed-focus-product.png" "$out/focus-button-2x.png"
cp "$tmp/framed-focus-link.png" "$out/focus-link.png"
cp "$tmp/192/framed-focus-link.png" "$out/focus-link-2x.png"
echo "Pictures are in $out"
