#!/usr/bin/env bash
# The Windows programs of the medium import only the system's own DLLs: each DLL that
# objdump -p lists is one of KERNEL32, USER32, GDI32, SHELL32, ADVAPI32, COMCTL32 and msvcrt
# (any case), and REQUIRED names those that must be there (a file that could not be read
# lists none).
#   imports.sh OBJDUMP "REQUIRED DLLS" PROGRAM.exe...
set -uo pipefail
objdump=$1
required=$2
shift 2
allowed="KERNEL32.dll USER32.dll GDI32.dll SHELL32.dll ADVAPI32.dll COMCTL32.dll msvcrt.dll"
failures=0
for program in "$@"; do
  if ! dlls=$("$objdump" -p "$program" 2>&1); then
    echo "FAILED: $objdump -p $program: $dlls"
    failures=$((failures + 1))
    continue
  fi
  dlls=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<< "$dlls" | tr -d '\r' | sort -fu)
  echo "$program imports: $(echo $dlls)"
  while read -r dll; do
    [ -n "$dll" ] || continue
    if ! grep -qixF -- "$dll" <<< "${allowed// /$'\n'}"; then
      echo "FAILED: $program imports $dll, which is not one of the system's own: $allowed"
      failures=$((failures + 1))
    fi
  done <<< "$dlls"
  for dll in $required; do
    if ! grep -qixF -- "$dll" <<< "$dlls"; then
      echo "FAILED: $program does not import $dll"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "ok: $# programs import only the system's DLLs"
[ "$failures" -eq 0 ]
