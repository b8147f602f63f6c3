#!/usr/bin/env bash
# The medium's ISO 9660 image (tools/cd/make-iso.sh, what `make iso` writes), listed as a
# reader of each tree sees it: through Rock Ridge the run bits, the names with blanks and the
# autostart files whose names begin with a dot survive; through Joliet the long names do.
#   medium_iso.sh CD_FOLDER MAKE_ISO
set -uo pipefail
cd_dir=$1
make_iso=$2
. "$(dirname "$0")/checks.sh" iso

"$make_iso" "$cd_dir" "$work/medium.iso" || { echo "FAILED: no image was written"; exit 1; }
# Rock Ridge: "mode links owner group size date name" of every file.
xorriso -indev "$work/medium.iso" -find / -type f -exec lsdl -- 2>/dev/null > "$work/rr"
# Joliet alone, as a reader without Rock Ridge sees the image.
xorriso -read_fs norock -indev "$work/medium.iso" -find / -type f -- 2>/dev/null > "$work/joliet"

mode_of() {  # mode_of PATH: the Rock Ridge mode of a file of the image
  grep -F -- "'$1'" "$work/rr" | awk '{print $1}' | head -n 1
}
# Run bits where the medium has them, none where it has none.
while IFS= read -r -d '' f; do
  path=/${f#./}
  mode=$(mode_of "$path")
  if [ -x "$cd_dir/$f" ]; then
    check "$path keeps its run bits ($mode)" test "$mode" = "-r-xr-xr-x"
  else
    check "$path is not made runnable ($mode)" test "$mode" = "-r--r--r--"
  fi
done < <(cd "$cd_dir" && find . -type f -print0 | sort -z)
check "the image holds every file of the medium" \
  test "$(grep -c . "$work/rr")" = "$(cd "$cd_dir" && find . -type f | wc -l)"
# What a reader copies off the image is the medium, byte for byte.
xorriso -osirrox on -indev "$work/medium.iso" -extract / "$work/copy" >/dev/null 2>&1
check "the files copied off the image are the medium's, byte for byte" diff -r "$cd_dir" "$work/copy"
check "the program copied off the image can be run" test -x "$work/copy/welcome"
chmod -R u+w "$work/copy"  # read-only as on the disc; the work folder goes at exit
for name in "/DirectXMedia/DirectX Media 6.1.exe" /QuickTime/QuickTimeInstaller.exe /.autorun /autorun.sh; do
  check "Joliet keeps the name $name" grep -qxF -- "'$name'" "$work/joliet"
done
summary
