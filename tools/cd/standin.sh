#!/bin/sh
# A demo stand-in for an installer of the welcome CD. It installs nothing: it says that it was
# started, by which name and in which folder. With WELCOME_STANDIN_LOG set (tests) it appends
# "name<TAB>folder" to that file; otherwise it shows a small notice.
name=$(basename -- "$0")
folder=$(pwd -P)
if [ -n "${WELCOME_STANDIN_LOG:-}" ]; then
  printf '%s\t%s\n' "$name" "$folder" >> "$WELCOME_STANDIN_LOG"
  exit 0
fi
text="Demo stand-in: \"$name\" was started in
$folder

On the real CD this would be the installer."
if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
  exec xmessage -center -title "$name" -timeout 60 -buttons OK:0 -default OK "$text"
elif command -v notify-send >/dev/null 2>&1; then
  exec notify-send "$name" "$text"
else
  printf '%s\n' "$text"
fi
