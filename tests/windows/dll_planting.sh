#!/usr/bin/env bash
# DLLs planted beside welcome.exe in a copy of the staged CD folder (the folder a user may run
# it from is one that others can write to), under the names of DLLs loaded in its process at
# run time, with Wine told to prefer a native DLL of those names. Each planted DLL notes its
# load in a marker file. None may be loaded while the program starts, shows its window, is
# hovered, launches an installer, shows the failure box of a missing one and opens the link.
# The control: loader.exe, a program of ours, loads each planted DLL by its bare name from the
# same folder, the same way (the planting works), and no longer does once it restricts the
# search as WinMain does (what the program's safety rests on under Wine).
#
# Not planted: the Known DLLs (KERNEL32, USER32, GDI32, SHELL32, msvcrt and what they import:
# ADVAPI32, SHLWAPI, IMM32, OLE32, OLEAUT32 ...), which Windows takes from its own folder whatever the
# search order. Wine 8 does not: it resolves the imports of the process (the program's and its
# DLLs'), and the system DLLs' delay-loads, with the program's folder first, and it reads no
# DependentLoadFlags. Planted under those names, a DLL is loaded by Wine before the program's
# first instruction, whatever the program does.
#   dll_planting.sh BUILD_DIR WINDOWS_TOOLS_DIR
set -uo pipefail
build=$(readlink -f "$1")
tools=$(readlink -f "$2")
work="$build/windows_dll_planting"
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine.sh"
trap 'wine_cleanup; rm -rf "$work/cd" "$work/bin"' EXIT

wine_need_files "$build/cd/welcome.exe" "$tools/planted/loader.exe" "$tools/gdicount/gdicount.exe"
planted=()
IFS=';' read -r -a planted < "$tools/planted/names.txt"
for name in "${planted[@]}"; do
  if [ ! -f "$tools/planted/dlls/$name.dll" ]; then echo "FAILED: $tools/planted/dlls/$name.dll is missing"; exit 1; fi
done
if [ "${#planted[@]}" = 0 ]; then echo "FAILED: no planted DLLs named in $tools/planted/names.txt"; exit 1; fi

# --- The folder: the medium, a missing installer, the planted DLLs --------------------------
wine_stage_medium
rm -f "$work/cd/QuickTime/QuickTimeInstaller.exe"   # its button shows the failure box
for name in "${planted[@]}"; do cp "$tools/planted/dlls/$name.dll" "$work/cd/"; done
cp "$tools/planted/loader.exe" "$work/cd/"
cp "$tools/gdicount/gdicount.exe" "$work/gdicount.exe"
export WELCOME_STANDIN_LOG="$(winepath_of "$work/standin.log")"
export WELCOME_PLANTED_LOG="$(winepath_of "$work/planted.log")"
names=$(IFS=,; echo "${planted[*]}")
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$names=n,b"
: > "$work/standin.log"
echo "planted: ${planted[*]} (WINEDLLOVERRIDES=$WINEDLLOVERRIDES)"

wine_start_xvfb 1024x768x24
marker() { tr -d '\r' < "$work/planted.log" | paste -sd' '; }
marked() { tr -d '\r' < "$work/planted.log" | grep -qixF -- "$1"; }

# --- The control: the planting works, and the restriction is what stops it -----------------
for name in "${planted[@]}"; do
  : > "$work/planted.log"
  answer=$(cd "$work/cd" && wine loader.exe "$name.dll" 2>/dev/null | tr -d '\r')
  check "control: $name.dll planted in the folder is loaded by a plain LoadLibrary ($answer; marker: $(marker))" \
    marked "$name.dll"
  : > "$work/planted.log"
  answer=$(cd "$work/cd" && wine loader.exe --restricted "$name.dll" 2>/dev/null | tr -d '\r')
  check "control: after SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) it is not ($answer)" \
    test ! -s "$work/planted.log"
done
wine_end

# --- The program --------------------------------------------------------------------------
: > "$work/planted.log"
wine_start "$work/cd" welcome.exe
menu_pid=$wine_pid
counts() { wine "$work/gdicount.exe" "Welcome To Quillmoor" --controls 2>/dev/null | tr -d '\r'; }
declare -A cx cy
layout=
for _ in $(seq 100); do
  layout=$(counts)
  [ -n "$layout" ] && break
  sleep 0.2
done
check "the program shows its window and answers beside the planted DLLs" test -n "$layout"
while read -r id l t r b; do
  [ -n "${b:-}" ] && [ "$id" != client ] && { cx[$id]=$(( (l + r) / 2 )); cy[$id]=$(( (t + b) / 2 )); }
done <<< "$layout"
if [ -z "${cx[1000]:-}" ] || [ -z "${cx[1004]:-}" ] || [ -z "${cx[1005]:-}" ]; then
  echo "FAILED: the controls were not read: $layout"
  exit 1
fi
# Hover the buttons and the link, then leave.
xdotool mousemove "${cx[1000]}" "${cy[1000]}" sleep 0.2 mousemove "${cx[1004]}" "${cy[1004]}" sleep 0.2 \
        mousemove "${cx[1005]}" "${cy[1005]}" sleep 0.3 mousemove 5 5 sleep 0.3
# A launch: the product's installer (a stand-in that notes its start).
xdotool mousemove "${cx[1000]}" "${cy[1000]}" click 1
check "the product's installer is launched" wait_for_line "$work/standin.log" "setup.exe"
# The failure box of the missing installer, closed with Enter; then the menu's pause.
xdotool mousemove "${cx[1004]}" "${cy[1004]}" click 1
# The box has the menu's title: two windows of the program's with that name.
boxes=0
for _ in $(seq 100); do
  boxes=$(xdotool search --onlyvisible --pid "$menu_pid" --name '^Welcome To Quillmoor$' 2>/dev/null | wc -l)
  [ "$boxes" -ge 2 ] && break
  sleep 0.1
done
check "the failure box of the missing installer shows" test "$boxes" -ge 2
xdotool key Return
sleep 5.5
# The link.
xdotool mousemove "${cx[1005]}" "${cy[1005]}" sleep 0.3 click 1
check "the link's address reaches the desktop's opener" wait_for_line "$work/opener.log" "http"
sleep 1
check "the program still runs" kill -0 "$menu_pid"
check "no planted DLL was loaded by the program (marker: '$(marker)')" test ! -s "$work/planted.log"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
