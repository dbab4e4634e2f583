# shellcheck shell=sh
# Shared by the package checks: a work folder that goes when the check ends,
# fail() that tells and counts a failed check, and the verdict at the end.
#
#   . "$(dirname "$0")/checks.sh"
#   start_checks "deb contents"      # sets $work
#   ... fail "what went wrong" ...
#   end_checks "as expected"         # exits 1 when anything failed

start_checks() {
  checks_name=$1
  work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-checks.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  failures=0
}

# printf, not echo: dash's echo would read the backslashes of Windows paths.
fail() {
  printf 'FAILED: %s\n' "$*"
  failures=$((failures + 1))
}

end_checks() {
  if [ "$failures" -gt 0 ]; then
    echo "$checks_name: $failures check(s) failed"
    exit 1
  fi
  echo "$checks_name: $1"
}
