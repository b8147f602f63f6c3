#!/usr/bin/env bash
# Writes the ISO 9660 image of a staged medium, what a publisher burns or copies to a stick:
# Rock Ridge keeps the run bits, the names as they are (blanks, dots, case) and the
# autostart files whose names begin with a dot; Joliet gives the long names to other systems.
# Rock Ridge is written "rationalised" (-r): owner root, everything readable, the run bits
# kept for what may be run.
#   make-iso.sh CD_FOLDER IMAGE
set -euo pipefail
cd_dir=$1
image=$2
command -v xorriso >/dev/null || { echo "make-iso.sh: xorriso is needed (tools/install-deps.sh installs it)" >&2; exit 1; }
[ -x "$cd_dir/welcome" ] || { echo "make-iso.sh: $cd_dir holds no staged program" >&2; exit 1; }
rm -f "$image.part"
xorriso -as mkisofs -r -J -joliet-long -V QUILLMOOR -o "$image.part" "$cd_dir" 2>"$image.log" ||
  { cat "$image.log" >&2; exit 1; }
mv "$image.part" "$image"
rm -f "$image.log"
