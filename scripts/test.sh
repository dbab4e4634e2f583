#!/usr/bin/env bash
# Installs what is missing, builds Zorvanel and runs every test: the native
# build (unit tests, the command-line tool as a process, the desktop window),
# the unit tests again under AddressSanitizer and UBSan, the lock annotations
# checked by clang, the threaded tests under ThreadSanitizer, and, when present,
# the Windows build under Wine. Runs every part even after a failure, exits
# non-zero if anything failed, and ends with one line "N passed, N failed".
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
# shellcheck source=scripts/lib/deps.sh
source "$repo_root/scripts/lib/deps.sh"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

passed=0
failed=0
failures=()

# Adds the counts of every "N tests failed out of M" line in a log.
count_tests() {
  local line failed_here total_here
  while IFS= read -r line; do
    failed_here="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
    total_here="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")"
    passed=$((passed + total_here - failed_here))
    failed=$((failed + failed_here))
  done < <(grep -E '[0-9]+ tests? failed out of [0-9]+' "$1" || true)
}

# Runs one step with its output shown and kept for counting. A failing step
# that reported no failed test (it broke before or outside ctest) counts as
# one failure, so the summary never reads "0 failed" after a failed run.
step_number=0
run_step() {
  local name="$1" log status failed_before="$failed" step_started="$SECONDS"
  shift
  step_number=$((step_number + 1))
  log="$logs/step-$step_number.log"
  echo "== $name"
  set +e
  "$@" 2>&1 | tee "$log"
  status="${PIPESTATUS[0]}"
  set -e
  local verdict="passed"
  [ "$status" -eq 0 ] || verdict="FAILED (exit $status)"
  echo "== $name: $verdict in $((SECONDS - step_started)) s"
  count_tests "$log"
  if [ "$status" -ne 0 ]; then
    failures+=("$name")
    [ "$failed" -gt "$failed_before" ] || failed=$((failed + 1))
  fi
  return "$status"
}

build_and_test() {
  local preset="$1"
  run_step "configure $preset" cmake --preset "$preset" || return 0
  run_step "build $preset" cmake --build --preset "$preset" --parallel 2 || return 0
  run_step "test $preset" ctest --preset "$preset" --output-on-failure -j2 --timeout 600 || return 0
}

# Configures and builds a preset that has nothing to run.
build_only() {
  local preset="$1"
  run_step "configure $preset" cmake --preset "$preset" || return 0
  run_step "build $preset" cmake --build --preset "$preset" --parallel 2 || return 0
}

started=$SECONDS
zorvanel_install_dependencies
build_and_test linux
build_and_test asan
# The lock annotations checked by clang (-Wthread-safety -Werror): the
# engine and a test that includes its annotated headers, built only.
build_only threads
# The job, engine and reliability tests again under ThreadSanitizer (those
# labelled "threads"): jobs run side by side and a run's files share one
# record of their outputs. Only those tests are built there.
build_and_test tsan
if [ -f "$repo_root/scripts/test-windows.sh" ]; then
  run_step "windows (MinGW build, tests under Wine)" bash "$repo_root/scripts/test-windows.sh" || true
fi

echo
echo "== Finished in $((SECONDS - started)) s"
if [ "${#failures[@]}" -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "${#failures[@]}" -eq 0 ] && [ "$failed" -eq 0 ]
