#!/bin/sh
# Removable-media autostart: the desktop runs this from the medium's root when the CD is
# inserted (or its folder opened as a CD); it starts the welcome menu found beside it.
cd -- "$(dirname -- "$0")" || exit 1
exec ./welcome "$@"
