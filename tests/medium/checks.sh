# What the medium's test scripts share, sourced by each: a work folder removed at exit (after
# the script's own `at_exit`, when it defines one) and the tally of checks.
#   . checks.sh NAME   (the work folder is /tmp/welcome-NAME.XXXXXX, in $work)
work=$(mktemp -d "/tmp/welcome-$1.XXXXXX")
# The tally and the helpers of the end-to-end scripts.
. "$(dirname "$0")/../e2e/common.sh"
finish_checks() {
  if declare -F at_exit >/dev/null; then at_exit; fi
  rm -rf "$work"
}
trap finish_checks EXIT

# Prints the tally; the status is whether every check passed.
summary() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
