#!/bin/sh
# Removable-media autostart: the desktop runs this from the medium's root when the CD is
# inserted (or its folder opened as a CD); it starts the welcome menu found beside it.
cd -- "$(dirname -- "$0")" || exit 1
if [ ! -x ./welcome ]; then
  # A medium mounted without the right to run programs (noexec): say so where the user looks.
  title="Welcome To Quillmoor"
  text="This disc was opened without permission to run programs: copy its contents to a folder of your own and start autorun.sh from there, or mount the disc again with the option to run programs (exec)."
  printf '%s\n' "$text" >&2
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if command -v zenity >/dev/null 2>&1; then
      zenity --error --title="$title" --text="$text" 2>/dev/null
    elif command -v kdialog >/dev/null 2>&1; then
      kdialog --title "$title" --error "$text" 2>/dev/null
    elif command -v xmessage >/dev/null 2>&1; then
      xmessage -center -title "$title" -buttons OK:0 -default OK "$text" 2>/dev/null
    elif command -v notify-send >/dev/null 2>&1; then
      notify-send "$title" "$text" 2>/dev/null
    fi
  fi
  exit 1
fi
exec ./welcome "$@"
