#!/usr/bin/env bash
# The medium's Licenses/ folder: its README.txt names, program by program, the files that
# apply, and the folder holds exactly those files, none empty; the faces' licence is the one
# that lets a program carry them, and the menu's own licence is the repository's.
#   medium_licenses.sh CD_FOLDER SOURCE_DIR
set -uo pipefail
cd_dir=$1
source_dir=$2
. "$(dirname "$0")/checks.sh" licenses
licenses="$cd_dir/Licenses"
[ -s "$licenses/README.txt" ] || { echo "FAILED: the medium has no Licenses/README.txt"; exit 1; }

# The files named: the first word of each line indented by two blanks.
sed -n 's/^  \([^ ]\+\.txt\) .*/\1/p' "$licenses/README.txt" | sort -u > "$work/named"
(cd "$licenses" && find . -type f ! -name README.txt -printf '%P\n' | sort) > "$work/present"
check "README.txt names files ($(wc -l < "$work/named"))" test -s "$work/named"
while IFS= read -r name; do
  check "$name, named by README.txt, is on the medium and not empty" test -s "$licenses/$name"
done < "$work/named"
unnamed=$(comm -13 "$work/named" "$work/present" | tr '\n' ' ')
check "every file of Licenses/ is named by README.txt (${unnamed:-all are})" test -z "$unnamed"

# A section for each program; each program on the medium has one.
for program in welcome welcome.exe; do
  check "README.txt has a section for $program" grep -q "^$program, " "$licenses/README.txt"
done
for program in "$cd_dir"/welcome*; do
  name=$(basename "$program")
  check "the program $name on the medium has a section in README.txt" grep -q "^$name, " "$licenses/README.txt"
done

check "the faces' licence is the SIL Open Font License" \
  grep -q "SIL Open Font License" "$licenses/Liberation-fonts.txt"
check "the menu's own licence is the repository's LICENSE" cmp -s "$licenses/LICENSE.txt" "$source_dir/LICENSE"
summary
