#!/bin/sh
# Puts the shell stand-in (standin.sh) in place of the installers in a copy of the staged CD
# folder, for the Linux demo and tests: the medium itself carries Windows stand-ins, which a
# Linux desktop runs only where Wine is set up. Never run on build/cd itself.
#   native-standins.sh CD_COPY
set -eu
copy=$1
here=$(cd "$(dirname "$0")" && pwd)
for standin in "Quillmoor/setup.exe" "DirectXMedia/DirectX Media 6.1.exe" "QuickTime/QuickTimeInstaller.exe" \
               "Tutorial/setup.exe"; do
  rm -f "$copy/$standin"
  cp "$here/standin.sh" "$copy/$standin"
  chmod 755 "$copy/$standin"
done
