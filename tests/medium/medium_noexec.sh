#!/usr/bin/env bash
# A medium mounted without the right to run programs (a noexec tmpfs in a mount namespace of
# our own): its autorun.sh, run by the shell as a desktop does, says so through the first of
# the desktop's dialog tools it finds, and always on standard error, then ends with status 1.
#   medium_noexec.sh CD_FOLDER
set -uo pipefail
cd_dir=$1
# A machine that cannot make user namespaces (a container, a chroot) cannot mount the medium
# noexec: the test says so and is skipped (CTest's SKIP_RETURN_CODE), it does not fail.
if ! probe=$(unshare -rm true 2>&1); then
  echo "SKIPPED: no mount namespace can be made here (unshare -rm): ${probe:-no reason given}"
  exit 77
fi
. "$(dirname "$0")/checks.sh" noexec
# Only coreutils' dirname beside the stand-in dialog tools, so that the machine's own dialog
# tools are not found.
mkdir -p "$work/core" "$work/media"
ln -s "$(command -v dirname)" "$work/core/dirname"

# run_case TOOLS...: autorun.sh on the noexec medium with these dialog tools; leaves its
# status, its standard error and what each tool was asked to show.
run_case() {
  rm -rf "$work/bin" "$work/shown"; mkdir -p "$work/bin" "$work/shown"
  for tool in "$@"; do
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/shown/%s"\n' "$work" "$tool" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
  done
  unshare -rm /bin/sh -c 'mount -t tmpfs -o noexec medium "$1" && cp -a "$2/." "$1/" &&
    exec env -i PATH="$3" DISPLAY=:99 /bin/sh "$1/autorun.sh"' \
    sh "$work/media" "$cd_dir" "$work/bin:$work/core" 2> "$work/stderr"
  status=$?
}

sentence='This disc was opened without permission to run programs: copy its contents to a folder of your own and start autorun.sh from there, or mount the disc again with the option to run programs (exec).'
# Tools found, the one that shows the notice.
cases=("zenity kdialog xmessage notify-send:zenity"
       "kdialog xmessage notify-send:kdialog"
       "xmessage notify-send:xmessage"
       "notify-send:notify-send"
       ":")
for c in "${cases[@]}"; do
  tools=${c%%:*}; shower=${c##*:}
  # shellcheck disable=SC2086
  run_case $tools
  what="with ${tools:-no dialog tool}"
  check "$what: autorun.sh ends with status 1 (got $status)" test "$status" = 1
  check "$what: the sentence is on standard error" grep -qxF -- "$sentence" "$work/stderr"
  if [ -n "$shower" ]; then
    check "$what: $shower shows it" grep -qF -- "$sentence" "$work/shown/$shower"
    check "$what: no other tool shows it" test "$(ls "$work/shown")" = "$shower"
  else
    check "$what: nothing else is asked" test -z "$(ls "$work/shown")"
  fi
done
summary
